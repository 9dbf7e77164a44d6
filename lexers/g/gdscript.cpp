/*
 * Builds and registers the lexer for GDScript source. Its state table combines rules written here
 * with string states borrowed from the Python lexer. Root handles ordinary code and leaves it in
 * two cases: an opening quote pushes one of the borrowed string states, and def pushes a short
 * state that colours the function name. The constant word lists feed the keyword and builtin
 * rules, which are included ahead of the general name rule so that listed words are recognised
 * before it can claim them.
 */
#include <string_view>

#include "lexers/g/g.h"
#include "lexers/p/p.h"
#include "tintel/tintel.h"

namespace tintel::lexers::g {

// Null until initGDScript stores what Register returns, so nothing may dereference it before that
// call. Only the lexer is const, not the pointer, and a second call to initGDScript would
// overwrite it.
const Lexer* GDScript = nullptr;

namespace {

// Root includes these ahead of its builtin and name rules, so a word added here wins over both.
// The trailing \b stops a keyword from claiming the front of a longer word: "func" fails on
// "funcref", which goes on to the builtin list. Keep "def" out of this list, because a later root
// rule matches it and pushes funcname, and an entry here would take the word first. The words in,
// and, or and not are absent because an earlier root rule tags them OperatorWord.
constexpr std::string_view gdscriptKeywords[] = {
    "if", "elif", "else", "for", "do", "while", "switch", "case", "break", "continue", "pass",
    "return", "class", "extends", "tool", "signal", "func", "static", "const", "enum", "var",
    "onready", "export", "setget", "breakpoint",
};

// These become NameBuiltin, while the engine classes below become NameException. Both rules carry
// the lookbehind (?<!\.), so in node.hash the member is not taken for the builtin hash and falls
// through to the name rule. Entries that share a prefix are kept apart by the trailing \b: on
// "atan2" the alternative "atan" fails because "2" is a word character, and "atan2" matches. In
// the same way "Color8" is a builtin here while "Color" is a class.
constexpr std::string_view gdscriptBuiltins[] = {
    "Color8", "ColorN", "abs", "acos", "asin", "assert", "atan", "atan2", "bytes2var", "ceil",
    "clamp", "convert", "cos", "cosh", "db2linear", "decimals", "dectime", "deg2rad", "dict2inst",
    "ease", "exp", "floor", "fmod", "fposmod", "funcref", "hash", "inst2dict", "instance_from_id",
    "is_inf", "is_nan", "lerp", "linear2db", "load", "log", "max", "min", "nearest_po2", "pow",
    "preload", "print", "print_stack", "printerr", "printraw", "prints", "printt", "rad2deg",
    "rand_range", "rand_seed", "randf", "randi", "randomize", "range", "round", "seed", "sign",
    "sin", "sinh", "sqrt", "stepify", "str", "str2var", "tan", "tanh", "type_exist", "typeof",
    "var2bytes", "var2str", "weakref", "yield",
};

// The engine's classes.
constexpr std::string_view gdscriptClasses[] = {
    "AABB", "AcceptDialog", "AnimatedSprite", "AnimatedSprite3D", "Animation", "AnimationPlayer",
    "AnimationTreePlayer", "Area", "Area2D", "Array", "AtlasTexture", "AudioServer",
    "AudioServerSW", "AudioStream", "AudioStreamMPC", "AudioStreamOGGVorbis", "AudioStreamOpus",
    "AudioStreamPlayback", "AudioStreamSpeex", "BackBufferCopy", "BakedLight",
    "BakedLightInstance", "BakedLightSampler", "BaseButton", "BitMap", "BoneAttachment", "bool",
    "BoxContainer", "BoxShape", "Button", "ButtonArray", "ButtonGroup", "Camera", "Camera2D",
    "CanvasItem", "CanvasItemMaterial", "CanvasItemShader", "CanvasItemShaderGraph", "CanvasLayer",
    "CanvasModulate", "CapsuleShape", "CapsuleShape2D", "CenterContainer", "CheckBox",
    "CheckButton", "CircleShape2D", "CollisionObject", "CollisionObject2D", "CollisionPolygon",
    "CollisionPolygon2D", "CollisionShape", "CollisionShape2D", "Color", "ColorArray",
    "ColorPicker", "ColorPickerButton", "ColorRamp", "ConcavePolygonShape",
    "ConcavePolygonShape2D", "ConeTwistJoint", "ConfigFile", "ConfirmationDialog", "Container",
    "Control", "ConvexPolygonShape", "ConvexPolygonShape2D", "CubeMap", "Curve2D", "Curve3D",
    "DampedSpringJoint2D", "Dictionary", "DirectionalLight", "Directory", "EditorFileDialog",
    "EditorImportPlugin", "EditorPlugin", "EditorScenePostImport", "EditorScript", "Environment",
    "EventPlayer", "EventStream", "EventStreamChibi", "File", "FileDialog", "FixedMaterial",
    "float", "Font", "FuncRef", "GDFunctionState", "GDNativeClass", "GDScript", "Generic6DOFJoint",
    "Geometry", "GeometryInstance", "Globals", "GraphEdit", "GraphNode", "GridContainer",
    "GridMap", "GrooveJoint2D", "HBoxContainer", "HButtonArray", "HingeJoint", "HScrollBar",
    "HSeparator", "HSlider", "HSplitContainer", "HTTPClient", "Image", "ImageTexture",
    "ImmediateGeometry", "Input", "InputDefault", "InputEvent", "InputEventAction",
    "InputEventJoystickButton", "InputEventJoystickMotion", "InputEventKey",
    "InputEventMouseButton", "InputEventMouseMotion", "InputEventScreenDrag",
    "InputEventScreenTouch", "InputMap", "InstancePlaceholder", "int", "IntArray",
    "InterpolatedCamera", "IP", "IP_Unix", "ItemList", "Joint", "Joint2D", "KinematicBody",
    "KinematicBody2D", "Label", "LargeTexture", "Light", "Light2D", "LightOccluder2D", "LineEdit",
    "LineShape2D", "MainLoop", "MarginContainer", "Marshalls", "Material", "MaterialShader",
    "MaterialShaderGraph", "Matrix3", "Matrix32", "MenuButton", "Mesh", "MeshDataTool",
    "MeshInstance", "MeshLibrary", "MultiMesh", "MultiMeshInstance", "Mutex", "Navigation",
    "Navigation2D", "NavigationMesh", "NavigationMeshInstance", "NavigationPolygon",
    "NavigationPolygonInstance", "Nil", "Node", "Node2D", "NodePath", "Object",
    "OccluderPolygon2D", "OmniLight", "OptionButton", "OS", "PackedDataContainer",
    "PackedDataContainerRef", "PackedScene", "PacketPeer", "PacketPeerStream", "PacketPeerUDP",
    "Panel", "PanelContainer", "ParallaxBackground", "ParallaxLayer", "ParticleAttractor2D",
    "Particles", "Particles2D", "Patch9Frame", "Path", "Path2D", "PathFollow", "PathFollow2D",
    "PathRemap", "PCKPacker", "Performance", "PHashTranslation", "Physics2DDirectBodyState",
    "Physics2DDirectBodyStateSW", "Physics2DDirectSpaceState", "Physics2DServer",
    "Physics2DServerSW", "Physics2DShapeQueryParameters", "Physics2DShapeQueryResult",
    "Physics2DTestMotionResult", "PhysicsBody", "PhysicsBody2D", "PhysicsDirectBodyState",
    "PhysicsDirectBodyStateSW", "PhysicsDirectSpaceState", "PhysicsServer", "PhysicsServerSW",
    "PhysicsShapeQueryParameters", "PhysicsShapeQueryResult", "PinJoint", "PinJoint2D", "Plane",
    "PlaneShape", "Polygon2D", "PolygonPathFinder", "Popup", "PopupDialog", "PopupMenu",
    "PopupPanel", "Portal", "Position2D", "Position3D", "ProgressBar", "ProximityGroup", "Quad",
    "Quat", "Range", "RawArray", "RayCast", "RayCast2D", "RayShape", "RayShape2D", "RealArray",
    "Rect2", "RectangleShape2D", "Reference", "ReferenceFrame", "RegEx", "RemoteTransform2D",
    "RenderTargetTexture", "Resource", "ResourceImportMetadata", "ResourceInteractiveLoader",
    "ResourceLoader", "ResourcePreloader", "ResourceSaver", "RichTextLabel", "RID", "RigidBody",
    "RigidBody2D", "Room", "RoomBounds", "Sample", "SampleLibrary", "SamplePlayer",
    "SamplePlayer2D", "SceneState", "SceneTree", "Script", "ScrollBar", "ScrollContainer",
    "SegmentShape2D", "Semaphore", "Separator", "Shader", "ShaderGraph", "ShaderMaterial", "Shape",
    "Shape2D", "Skeleton", "Slider", "SliderJoint", "SoundPlayer2D", "SoundRoomParams", "Spatial",
    "SpatialPlayer", "SpatialSamplePlayer", "SpatialSound2DServer", "SpatialSound2DServerSW",
    "SpatialSoundServer", "SpatialSoundServerSW", "SpatialStreamPlayer", "SphereShape", "SpinBox",
    "SplitContainer", "SpotLight", "Sprite", "Sprite3D", "SpriteBase3D", "SpriteFrames",
    "StaticBody", "StaticBody2D", "StreamPeer", "StreamPeerSSL", "StreamPeerTCP", "StreamPlayer",
    "String", "StringArray", "StyleBox", "StyleBoxEmpty", "StyleBoxFlat", "StyleBoxImageMask",
    "StyleBoxTexture", "SurfaceTool", "TabContainer", "Tabs", "TCP_Server", "TestCube", "TextEdit",
    "Texture", "TextureButton", "TextureFrame", "TextureProgress", "Theme", "Thread", "TileMap",
    "TileSet", "Timer", "ToolButton", "TouchScreenButton", "Transform", "Translation",
    "TranslationServer", "Tree", "TreeItem", "Tween", "UndoRedo", "VBoxContainer", "VButtonArray",
    "Vector2", "Vector2Array", "Vector3", "Vector3Array", "VehicleBody", "VehicleWheel",
    "VideoPlayer", "VideoStream", "VideoStreamTheora", "Viewport", "ViewportSprite",
    "VisibilityEnabler", "VisibilityEnabler2D", "VisibilityNotifier", "VisibilityNotifier2D",
    "VisualInstance", "VisualServer", "VScrollBar", "VSeparator", "VSlider", "VSplitContainer",
    "WeakRef", "WindowDialog", "World", "World2D", "WorldEnvironment", "XMLParser", "YSort",
};

}  // namespace

// The table is built in a lambda that captures nothing, so it depends on the constant word lists
// and on pythonQuotedStates, not on the registry. A quote in root picks its string state by
// prefix: r"\n" pushes dqs alone, while "\n" without the r pushes stringescape combined with dqs.
// After def and its whitespace, funcname takes one identifier and pops. If none follows, as in
// "def (", Default(Pop(1)) returns to root without consuming the bracket.
void initGDScript(internal::Registry& r) {
  // Rules in a state are tried from top to bottom, so their order carries meaning. Triple quotes
  // come before single ones, or the first two characters of """ would read as an empty string.
  // String rules precede the name include, or the r of r"x" would become a Name. Longer operators
  // come first, so "+=" is one token. In numbers, 1.5e3 must meet the float rule before \d+j?,
  // which would stop at 1, and 0x1F must meet the hex rule before that pattern takes the 0.
  GDScript = r.Register(MustNewLexer(
      Config{.Name = "GDScript",
             .Aliases = {"gdscript", "gd"},
             .Filenames = {"*.gd"},
             .MimeTypes = {"text/x-gdscript", "application/x-gdscript"}},
      [] {
        // "{,2}" is four literal characters to the engine, not a repetition.
        Rules rules{
            {"root", {
                {R"(\n)", Text},
                {R"(^(\s*)([rRuUbB]{,2})("""(?:.|\n)*?"""))",
                 ByGroups(Text, LiteralStringAffix, LiteralStringDoc)},
                {R"(^(\s*)([rRuUbB]{,2})('''(?:.|\n)*?'''))",
                 ByGroups(Text, LiteralStringAffix, LiteralStringDoc)},
                {R"([^\S\n]+)", Text},
                {R"(#.*$)", CommentSingle},
                {R"([]{}:(),;[])", Punctuation},
                {R"(\\\n)", Text},
                {R"(\\)", Text},
                {R"((in|and|or|not)\b)", OperatorWord},
                {R"(!=|==|<<|>>|&&|\+=|-=|\*=|/=|%=|&=|\|=|\|\||[-~+/*%=<>&^.!|$])", Operator},
                Include("keywords"),
                {R"((def)((?:\s|\\\s)+))", ByGroups(Keyword, Text), Push("funcname")},
                Include("builtins"),
                {R"(([rR]|[uUbB][rR]|[rR][uUbB])("""))",
                 ByGroups(LiteralStringAffix, LiteralStringDouble), Push("tdqs")},
                {R"(([rR]|[uUbB][rR]|[rR][uUbB])('''))",
                 ByGroups(LiteralStringAffix, LiteralStringSingle), Push("tsqs")},
                {R"(([rR]|[uUbB][rR]|[rR][uUbB])("))",
                 ByGroups(LiteralStringAffix, LiteralStringDouble), Push("dqs")},
                {R"(([rR]|[uUbB][rR]|[rR][uUbB])('))",
                 ByGroups(LiteralStringAffix, LiteralStringSingle), Push("sqs")},
                {R"(([uUbB]?)("""))", ByGroups(LiteralStringAffix, LiteralStringDouble),
                 Combined("stringescape", "tdqs")},
                {R"(([uUbB]?)('''))", ByGroups(LiteralStringAffix, LiteralStringSingle),
                 Combined("stringescape", "tsqs")},
                {R"(([uUbB]?)("))", ByGroups(LiteralStringAffix, LiteralStringDouble),
                 Combined("stringescape", "dqs")},
                {R"(([uUbB]?)('))", ByGroups(LiteralStringAffix, LiteralStringSingle),
                 Combined("stringescape", "sqs")},
                Include("name"),
                Include("numbers"),
            }},
            {"keywords", {
                {Words("", R"(\b)", gdscriptKeywords), Keyword},
            }},
            {"builtins", {
                {Words(R"((?<!\.))", R"(\b)", gdscriptBuiltins), NameBuiltin},
                {R"((?<!\.)(self|false|true|PI|NAN|INF)\b)", NameBuiltinPseudo},
                {Words(R"((?<!\.))", R"(\b)", gdscriptClasses), NameException},
            }},
            {"numbers", {
                {R"((\d+\.\d*|\d*\.\d+)([eE][+-]?[0-9]+)?j?)", LiteralNumberFloat},
                {R"(\d+[eE][+-]?[0-9]+j?)", LiteralNumberFloat},
                {R"(0[xX][a-fA-F0-9]+)", LiteralNumberHex},
                {R"(\d+j?)", LiteralNumberInteger},
            }},
            {"name", {
                {R"([a-zA-Z_]\w*)", Name},
            }},
            {"funcname", {
                {R"([a-zA-Z_]\w*)", NameFunction, Pop(1)},
                Default(Pop(1)),
            }},
            {"strings-single", {
                {R"(%(\(\w+\))?[-#0 +]*([0-9]+|[*])?(\.([0-9]+|[*]))?[hlL]?[E-GXc-giorsux%])",
                 LiteralStringInterpol},
                {R"([^\\\'"%\n]+)", LiteralStringSingle},
                {R"([\'"\\])", LiteralStringSingle},
                {R"(%)", LiteralStringSingle},
            }},
            {"strings-double", {
                {R"(%(\(\w+\))?[-#0 +]*([0-9]+|[*])?(\.([0-9]+|[*]))?[hlL]?[E-GXc-giorsux%])",
                 LiteralStringInterpol},
                {R"([^\\\'"%\n]+)", LiteralStringDouble},
                {R"([\'"\\])", LiteralStringDouble},
                {R"(%)", LiteralStringDouble},
            }},
        };
        // The escape and quoted-string states are Python's, rule for rule.
        rules.merge(p::pythonQuotedStates());
        // The merge has to happen before this return: root pushes tdqs, tsqs, dqs, sqs and
        // stringescape, and the table above defines none of them. Renaming one in the Python lexer
        // would leave a push here without its target. The strings-single and strings-double states
        // differ only in token type. Their format rule comes first, so %-5.2f is one interpolation
        // token with flag -, width 5, precision .2 and conversion f. The plain-text rule stops at
        // each %, and one that starts no format, as at the end of "50%", stays ordinary string
        // text.
        return rules;
      }));
}

}  // namespace tintel::lexers::g
