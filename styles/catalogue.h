#pragma once
// What the style files share: each defines its variable and the function
// that builds and registers its style.
#include "styles/styles.h"
#include "tintel/style.h"
#include "tintel/types.h"

namespace tintel::styles {

void initAbap();
void initAlgol();
void initAlgolNu();
void initArduino();
void initAutumn();
void initBorland();
void initBlackWhite();
void initColorful();
void initDracula();
void initEmacs();
void initFriendly();
void initFruity();
void initGitHub();
void initIgor();
void initMonokai();
void initMonokaiLight();
void initNative();
void initParaisoDark();
void initParaisoLight();
void initPastie();
void initPerldoc();
void initPygments();
void initQuarnel();
void initRainbowDash();
void initRrt();
void initSolarizedDark();
void initSolarizedDark256();
void initSolarizedLight();
void initSwapOff();
void initTango();
void initTobrik();
void initTrac();
void initVim();
void initVisualStudio();
void initWeskel();
void initXcode();

}  // namespace tintel::styles
