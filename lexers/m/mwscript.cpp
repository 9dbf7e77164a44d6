/*
 * Builds the MorrowindScript lexer, which never leaves its root state: the other states are only
 * groups of rules that root pulls in by Include, and no rule pushes or pops. Each position is
 * tried in a fixed order, from blanks, comments, strings and numbers through keywords, types,
 * built-in names, brackets and operators. What is left goes to two last rules, one for a run of
 * characters with blanks after it and one for a word at the end of the text. The two long name
 * patterns serve the builtins state alone.
 */
#include <string_view>

#include "lexers/m/m.h"
#include "tintel/tintel.h"

namespace tintel::lexers::m {

// Null until initMwscript has run; it then holds what Register returned, so code that reads it
// must run later.
const Lexer* MorrowindScript = nullptr;

namespace {

// The built-in functions ("[S|s]et" is a class and two letters) and, with no
// word boundary after them, the effect names; each one static pattern.
constexpr const char* mwscriptFunctions =
    R"((?i)(Activate|AddItem|AddSoulGem|AddSpell|AddToLevCreature|AddToLevItem|)"
    R"(AddTopic|AIActivate|AIEscort|AIEscortCell|AIFollow|AiFollowCell|AITravel|)"
    R"(AIWander|BecomeWerewolf|Cast|ChangeWeather|Choice|ClearForceJump|)"
    R"(ClearForceMoveJump|ClearForceRun|ClearForceSneak|ClearInfoActor|Disable|)"
    R"(DisableLevitation|DisablePlayerControls|DisablePlayerFighting|)"
    R"(DisablePlayerJumping|DisablePlayerLooking|DisablePlayerMagic|)"
    R"(DisablePlayerViewSwitch|DisableTeleporting|DisableVanityMode|DontSaveObject|)"
    R"(Drop|Enable|EnableBirthMenu|EnableClassMenu|EnableInventoryMenu|)"
    R"(EnableLevelUpMenu|EnableLevitation|EnableMagicMenu|EnableMapMenu|EnableNameMenu|)"
    R"(EnablePlayerControls|EnablePlayerFighting|EnablePlayerJumping|)"
    R"(EnablePlayerLooking|EnablePlayerMagic|EnablePlayerViewSwitch|EnableRaceMenu|)"
    R"(EnableRest|EnableStatsMenu|EnableTeleporting|EnableVanityMode|Equip|)"
    R"(ExplodeSpell|Face|FadeIn|FadeOut|FadeTo|Fall|ForceGreeting|ForceJump|ForceRun|)"
    R"(ForceSneak|Flee|GotoJail|HurtCollidingActor|HurtStandingActor|Journal|Lock|)"
    R"(LoopGroup|LowerRank|MenuTest|MessageBox|ModAcrobatics|ModAgility|ModAlarm|)"
    R"(ModAlchemy|ModAlteration|ModArmorBonus|ModArmorer|ModAthletics|ModAttackBonus|)"
    R"(ModAxe|ModBlock|ModBluntWeapon|ModCastPenalty|ModChameleon|ModConjuration|)"
    R"(ModCurrentFatigue|ModCurrentHealth|ModCurrentMagicka|ModDefendBonus|)"
    R"(ModDestruction|ModDisposition|ModEnchant|ModEndurance|ModFactionReaction|)"
    R"(ModFatigue|ModFight|ModFlee|ModFlying|ModHandToHand|ModHealth|ModHeavyArmor|)"
    R"(ModIllusion|ModIntelligence|ModInvisible|ModLightArmor|ModLongBlade|ModLuck|)"
    R"(ModMagicka|ModMarksman|ModMediumArmor|ModMercantile|ModMysticism|ModParalysis|)"
    R"(ModPCCrimeLevel|ModPCFacRep|ModPersonality|ModRegion|ModReputation|)"
    R"(ModResistBlight|ModResistCorprus|ModResistDisease|ModResistFire|ModResistFrost|)"
    R"(ModResistMagicka|ModResistNormalWeapons|ModResistParalysis|ModResistPoison|)"
    R"(ModResistShock|ModRestoration|ModScale|ModSecurity|ModShortBlade|ModSilence|)"
    R"(ModSneak|ModSpear|ModSpeechcraft|ModSpeed|ModStrength|ModSuperJump|ModSwimSpeed|)"
    R"(ModUnarmored|ModWaterBreathing|ModWaterLevel|ModWaterWalking|ModWillpower|Move|)"
    R"(MoveWorld|PayFine|PayFineThief|PCClearExpelled|PCExpell|PCForce1stPerson|)"
    R"(PCForce3rdPerson|PCJoinFaction|PCLowerRank|PCRaiseRank|PlaceAtMe|PlaceAtPC|)"
    R"(PlaceItem|PlaceItemCell|PlayBink|PlayGroup|PlayLoopSound3D|PlayLoopSound3DVP|)"
    R"(PlaySound|PlaySound3D|PlaySound3DVP|PlaySoundVP|Position|PositionCell|RaiseRank|)"
    R"(RemoveEffects|RemoveFromLevCreature|RemoveFromLevItem|RemoveItem|RemoveSoulgem|)"
    R"(RemoveSpell|RemoveSpellEffects|ResetActors|Resurrect|Rotate|RotateWorld|Say|)"
    R"(StartScript|[S|s]et|SetAcrobatics|SetAgility|SetAlarm|SetAlchemy|SetAlteration|)"
    R"(SetAngle|SetArmorBonus|SetArmorer|SetAthletics|SetAtStart|SetAttackBonus|SetAxe|)"
    R"(SetBlock|SetBluntWeapon|SetCastPenalty|SetChameleon|SetConjuration|SetDelete|)"
    R"(SetDefendBonus|SetDestruction|SetDisposition|SetEnchant|SetEndurance|)"
    R"(SetFactionReaction|SetFatigue|SetFight|SetFlee|SetFlying|SetHandToHand|)"
    R"(SetHealth|SetHeavyArmor|SetIllusion|SetIntelligence|SetInvisible|)"
    R"(SetJournalIndex|SetLightArmor|SetLevel|SetLongBlade|SetLuck|SetMagicka|)"
    R"(SetMarksman|SetMediumArmor|SetMercantile|SetMysticism|SetParalysis|)"
    R"(SetPCCCrimeLevel|SetPCFacRep|SetPersonality|SetPos|SetReputation|)"
    R"(SetResistBlight|SetResistCorprus|SetResistDisease|SetResistFire|SetResistFrost|)"
    R"(SetResistMagicka|SetResistNormalWeapons|SetResistParalysis|SetResistPoison|)"
    R"(SetResistShock|SetRestoration|SetScale|SetSecurity|SetShortBlade|SetSilence|)"
    R"(SetSneak|SetSpear|SetSpeechcraft|SetSpeed|SetStrength|SetSuperJump|SetSwimSpeed|)"
    R"(SetUnarmored|SetWaterBreathing|SetWaterlevel|SetWaterWalking|)"
    R"(SetWerewolfAcrobatics|SetWillpower|ShowMap|ShowRestMenu|SkipAnim|StartCombat|)"
    R"(StopCombat|StopScript|StopSound|StreamMusic|TurnMoonRed|TurnMoonWhite|)"
    R"(UndoWerewolf|Unlock|WakeUpPC|CenterOnCell|CenterOnExterior|FillMap|FixMe|)"
    R"(ToggleAI|ToggleCollision|ToggleFogOfWar|ToggleGodMode|ToggleMenus|ToggleSky|)"
    R"(ToggleWorld|ToggleVanityMode|CellChanged|GetAcrobatics|GetAgility|)"
    R"(GetAIPackageDone|GetAlarm|GetAlchemy|GetAlteration|GetAngle|GetArmorBonus|)"
    R"(GetArmorer|GetAthletics|GetAttackBonus|GetAttacked|GetArmorType|GetAxe|)"
    R"(GetBlightDisease|GetBlock|GetBluntWeapon|GetButtonPressed|GetCastPenalty|)"
    R"(GetChameleon|GetCollidingActor|GetCollidingPC|GetCommonDisease|GetConjuration|)"
    R"(GetCurrentAIPackage|GetCurrentTime|GetCurrentWeather|GetDeadCount|)"
    R"(GetDefendBonus|GetDestruction|GetDetected|GetDisabled|GetDisposition|)"
    R"(GetDistance|GetEffect|GetEnchant|GetEndurance|GetFatigue|GetFight|GetFlee|)"
    R"(GetFlying|GetForceJump|GetForceRun|GetForceSneak|GetHandToHand|GetHealth|)"
    R"(GetHealthGetRatio|GetHeavyArmor|GetIllusion|GetIntelligence|GetInterior|)"
    R"(GetInvisible|GetItemCount|GetJournalIndex|GetLightArmor|GetLineOfSight|GetLOS|)"
    R"(GetLevel|GetLocked|GetLongBlade|GetLuck|GetMagicka|GetMarksman|GetMasserPhase|)"
    R"(GetSecundaPhase|GetMediumArmor|GetMercantile|GetMysticism|GetParalysis|)"
    R"(GetPCCell|GetPCCrimeLevel|GetPCinJail|GetPCJumping|GetPCRank|GetPCRunning|)"
    R"(GetPCSleep|GetPCSneaking|GetPCTraveling|GetPersonality|)"
    R"(GetPlayerControlsDisabled|GetPlayerFightingDisabled|GetPlayerJumpingDisabled|)"
    R"(GetPlayerLookingDisabled|GetPlayerMagicDisabled|GetPos|GetRace|GetReputation|)"
    R"(GetResistBlight|GetResistCorprus|GetResistDisease|GetResistFire|GetResistFrost|)"
    R"(GetResistMagicka|GetResistNormalWeapons|GetResistParalysis|GetResistPoison|)"
    R"(GetResistShock|GetRestoration|GetScale|GetSecondsPassed|GetSecurity|)"
    R"(GetShortBlade|GetSilence|GetSneak|GetSoundPlaying|GetSpear|GetSpeechcraft|)"
    R"(GetSpeed|GetSpell|GetSpellEffects|GetSpellReadied|GetSquareRoot|)"
    R"(GetStandingActor|GetStandingPC|GetStrength|GetSuperJump|GetSwimSpeed|GetTarget|)"
    R"(GetUnarmored|GetVanityModeDisabled|GetWaterBreathing|GetWaterLevel|)"
    R"(GetWaterWalking|GetWeaponDrawn|GetWeaponType|GetWerewolfKills|GetWillpower|)"
    R"(GetWindSpeed|HasItemEquipped|HasSoulgem|HitAttemptOnMe|HitOnMe|IsWerewolf|)"
    R"(MenuMode|OnActivate|OnDeath|OnKnockout|OnMurder|PCExpelled|PCGet3rdPerson|)"
    R"(PCKnownWerewolf|Random|RepairedOnMe|SameFaction|SayDone|ScriptRunning|)"
    R"(AllowWereWolfForceGreeting|Companion|MinimumProfit|NoFlee|NoHello|NoIdle|NoLore|)"
    R"(OnPCAdd|OnPCDrop|OnPCEquip|OnPCHitMe|OnPCRepair|PCSkipEquip|OnPCSoulGemUse|)"
    R"(StayOutside|CrimeGoldDiscount|CrimeGoldTurnIn|Day|DaysPassed|GameHour|Month|)"
    R"(NPCVoiceDistance|PCRace|PCWerewolf|PCVampire|TimeScale|VampClan|Year)\b)";

// With no word boundary at the end, the first alternative that fits wins, so a name that begins
// another must come after it: sEffectLightningShield stands before sEffectLight, or its text would
// match as sEffectLight and leave ningShield behind. Likewise sEffectLock takes the start of
// sEffectLockX. In the function list the final \b sends the engine on from AIEscort to
// AIEscortCell when a letter follows, so order does not matter there. In both lists each piece but
// the last ends in a bar; dropping one would fuse two names into one.
constexpr const char* mwscriptEffects =
    R"((?i)(sEffectWaterBreathing|sEffectSwiftSwim|sEffectWaterWalking|sEffectShield|)"
    R"(sEffectFireShield|sEffectLightningShield|sEffectFrostShield|sEffectBurden|)"
    R"(sEffectFeather|sEffectJump|sEffectLevitate|sEffectSlowFall|sEffectLock|)"
    R"(sEffectOpen|sEffectFireDamage|sEffectShockDamage|sEffectFrostDamage|)"
    R"(sEffectDrainAttribute|sEffectDrainHealth|sEffectDrainSpellpoints|)"
    R"(sEffectDrainFatigue|sEffectDrainSkill|sEffectDamageAttribute|)"
    R"(sEffectDamageHealth|sEffectDamageMagicka|sEffectDamageFatigue|)"
    R"(sEffectDamageSkill|sEffectPoison|sEffectWeaknessToFire|sEffectWeaknessToFrost|)"
    R"(sEffectWeaknessToShock|sEffectWeaknessToMagicka|sEffectWeaknessToCommonDisease|)"
    R"(sEffectWeaknessToBlightDisease|sEffectWeaknessToCorprusDisease|)"
    R"(sEffectWeaknessToPoison|sEffectWeaknessToNormalWeapons|)"
    R"(sEffectDisintegrateWeapon|sEffectDisintegrateArmor|sEffectInvisibility|)"
    R"(sEffectChameleon|sEffectLight|sEffectSanctuary|sEffectNightEye|sEffectCharm|)"
    R"(sEffectParalyze|sEffectSilence|sEffectBlind|sEffectSound|sEffectCalmHumanoid|)"
    R"(sEffectCalmCreature|sEffectFrenzyHumanoid|sEffectFrenzyCreature|)"
    R"(sEffectDemoralizeHumanoid|sEffectDemoralizeCreature|sEffectRallyHumanoid|)"
    R"(sEffectRallyCreature|sEffectDispel|sEffectSoultrap|sEffectTelekinesis|)"
    R"(sEffectMark|sEffectRecall|sEffectDivineIntervention|sEffectAlmsiviIntervention|)"
    R"(sEffectDetectAnimal|sEffectDetectEnchantment|sEffectDetectKey|)"
    R"(sEffectSpellAbsorption|sEffectReflect|sEffectCureCommonDisease|)"
    R"(sEffectCureBlightDisease|sEffectCureCorprusDisease|sEffectCurePoison|)"
    R"(sEffectCureParalyzation|sEffectRestoreAttribute|sEffectRestoreHealth|)"
    R"(sEffectRestoreSpellPoints|sEffectRestoreFatigue|sEffectRestoreSkill|)"
    R"(sEffectFortifyAttribute|sEffectFortifyHealth|sEffectFortifySpellpoints|)"
    R"(sEffectFortifyFatigue|sEffectFortifySkill|sEffectFortifyMagickaMultiplier|)"
    R"(sEffectAbsorbAttribute|sEffectAbsorbHealth|sEffectAbsorbSpellPoints|)"
    R"(sEffectAbsorbFatigue|sEffectAbsorbSkill|sEffectResistFire|sEffectResistFrost|)"
    R"(sEffectResistShock|sEffectResistMagicka|sEffectResistCommonDisease|)"
    R"(sEffectResistBlightDisease|sEffectResistCorprusDisease|sEffectResistPoison|)"
    R"(sEffectResistNormalWeapons|sEffectResistParalysis|sEffectRemoveCurse|)"
    R"(sEffectTurnUndead|sEffectSummonScamp|sEffectSummonClannfear|)"
    R"(sEffectSummonDaedroth|sEffectSummonDremora|sEffectSummonAncestralGhost|)"
    R"(sEffectSummonSkeletalMinion|sEffectSummonLeastBonewalker|)"
    R"(sEffectSummonGreaterBonewalker|sEffectSummonBonelord|)"
    R"(sEffectSummonWingedTwilight|sEffectSummonHunger|sEffectSummonGoldensaint|)"
    R"(sEffectSummonFlameAtronach|sEffectSummonFrostAtronach|)"
    R"(sEffectSummonStormAtronach|sEffectFortifyAttackBonus|sEffectCommandCreatures|)"
    R"(sEffectCommandHumanoids|sEffectBoundDagger|sEffectBoundLongsword|)"
    R"(sEffectBoundMace|sEffectBoundBattleAxe|sEffectBoundSpear|sEffectBoundLongbow|)"
    R"(sEffectExtraSpell|sEffectBoundCuirass|sEffectBoundHelm|sEffectBoundBoots|)"
    R"(sEffectBoundShield|sEffectBoundGloves|sEffectCorpus|sEffectVampirism|)"
    R"(sEffectSummonCenturionSphere|sEffectSunDamage|sEffectStuntedMagicka))";

}  // namespace

// The lexer is registered with a name and two aliases but no file pattern or MIME type, so its
// configuration offers a lookup by file name nothing to match. The rules are passed as a function.
// It captures nothing and refers only to patterns with static storage, so it gives the same rules
// whenever it is run; a pattern built in a local variable here would not have that property.
void initMwscript(internal::Registry& r) {
  // Strings and numbers come before the names. In "a\"b" the backslash and the quote after it are
  // consumed as a pair, so the string closes at the third quote. Floats must precede integers, or
  // 3.5 would lose its 3 to the integer rule. A float may end in its dot, as 5. does, but not when
  // a second dot follows: in 1..2 the look-ahead rejects the float, 1 is an integer and both dots
  // are operators.
  MorrowindScript = r.Register(MustNewLexer(
      Config{
          .Name = "MorrowindScript",
          .Aliases = {"morrowind", "mwscript"},
      },
      [] {
        // Traced on "set counter to 5": set is in the function list, counter fits no list, so the
        // run rule takes it and its blank as one Text token, to is a keyword and 5 an integer. If
        // the text ended right after counter, the run rule would find no blank and the word would
        // be a Name. The keyword rules need their order: endif is taken first, then a bare end,
        // and only then does another word starting with end turn the rest of its line into Text.
        return Rules{
            {"root", {
                {R"(\s+)", Text},
                {R"(;.*$)", Comment},
                // The quote a string closes with is written out for each
                // quote, and the backslash taken possessively as the
                // look-ahead took it: a back-reference hid from the engine
                // that a failed try fails again at every later quote it read.
                {R"((?|(")(?:(\\?+).)*?"|(')(?:(\\?+).)*?'))", LiteralString},
                {R"([0-9]+\.[0-9]*(?!\.))", LiteralNumberFloat},
                {R"([0-9]+)", LiteralNumberInteger},
                Include("keywords"),
                Include("types"),
                Include("builtins"),
                Include("punct"),
                Include("operators"),
                {R"(\S+\s+)", Text},
                {R"([a-zA-Z0-9_]\w*)", Name},
            }},
            {"keywords", {
                {R"((?i)(begin|if|else|elseif|endif|while|endwhile|return|to)\b)", Keyword},
                {R"((?i)(end)\b)", Keyword},
                {R"((?i)(end)\w+.*$)", Text},
                {R"([\w+]->[\w+])", Operator},
            }},
            {"builtins", {
                {mwscriptFunctions, NameBuiltin},
                {mwscriptEffects, NameBuiltin},
            }},
            {"types", {
                {R"((?i)(short|long|float)\b)", KeywordType},
            }},
            {"punct", {
                {R"([()])", Punctuation},
            }},
            {"operators", {
                {R"([#=,./%+\-?])", Operator},
                {R"((==|<=|<|>=|>|!=))", Operator},
            }},
        };
      }));
}

}  // namespace tintel::lexers::m
