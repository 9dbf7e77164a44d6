/*
 * Registers a lexer that splits ActionScript source into tokens with a single root state. The init
 * function hands a configuration and a rule-building lambda to MustNewLexer, passes the result to
 * the registry and keeps the returned pointer in a namespace-level variable. No rule pushes or
 * pops a state, so context never affects a match; precedence comes from the order of the rules,
 * with word lists ahead of the general identifier rule.
 */
#include <string_view>

#include "lexers/a/a.h"
#include "tintel/tintel.h"

namespace tintel::lexers::a {

// Null until initActionscript has run, so code that reads it must come after that call. The
// pointee is const, so the lexer cannot be changed through this pointer.
const Lexer* Actionscript = nullptr;

// Call this before using Actionscript. It has no guard against repetition: a second call builds
// and registers another lexer and overwrites the pointer with the new result.
void initActionscript(internal::Registry& r) {
  // Static storage lets the captureless lambda below use this array, and keeps it alive after the
  // function returns. Entries match with exact case because the configuration does not set
  // CaseInsensitive. The word boundary added after each entry stops a short name from matching the
  // start of a longer one: Key does not match in KeyLocation, which has its own entry.
  static constexpr std::string_view builtins[] = {
      "Accessibility", "AccessibilityProperties", "ActionScriptVersion", "ActivityEvent",
      "AntiAliasType", "ApplicationDomain", "AsBroadcaster", "Array", "AsyncErrorEvent",
      "AVM1Movie", "BevelFilter", "Bitmap", "BitmapData", "BitmapDataChannel", "BitmapFilter",
      "BitmapFilterQuality", "BitmapFilterType", "BlendMode", "BlurFilter", "Boolean", "ByteArray",
      "Camera", "Capabilities", "CapsStyle", "Class", "Color", "ColorMatrixFilter",
      "ColorTransform", "ContextMenu", "ContextMenuBuiltInItems", "ContextMenuEvent",
      "ContextMenuItem", "ConvultionFilter", "CSMSettings", "DataEvent", "Date", "DefinitionError",
      "DeleteObjectSample", "Dictionary", "DisplacmentMapFilter", "DisplayObject",
      "DisplacmentMapFilterMode", "DisplayObjectContainer", "DropShadowFilter", "Endian",
      "EOFError", "Error", "ErrorEvent", "EvalError", "Event", "EventDispatcher", "EventPhase",
      "ExternalInterface", "FileFilter", "FileReference", "FileReferenceList", "FocusDirection",
      "FocusEvent", "Font", "FontStyle", "FontType", "FrameLabel", "FullScreenEvent", "Function",
      "GlowFilter", "GradientBevelFilter", "GradientGlowFilter", "GradientType", "Graphics",
      "GridFitType", "HTTPStatusEvent", "IBitmapDrawable", "ID3Info", "IDataInput", "IDataOutput",
      "IDynamicPropertyOutputIDynamicPropertyWriter", "IEventDispatcher", "IExternalizable",
      "IllegalOperationError", "IME", "IMEConversionMode", "IMEEvent", "int", "InteractiveObject",
      "InterpolationMethod", "InvalidSWFError", "InvokeEvent", "IOError", "IOErrorEvent",
      "JointStyle", "Key", "Keyboard", "KeyboardEvent", "KeyLocation", "LineScaleMode", "Loader",
      "LoaderContext", "LoaderInfo", "LoadVars", "LocalConnection", "Locale", "Math", "Matrix",
      "MemoryError", "Microphone", "MorphShape", "Mouse", "MouseEvent", "MovieClip",
      "MovieClipLoader", "Namespace", "NetConnection", "NetStatusEvent", "NetStream",
      "NewObjectSample", "Number", "Object", "ObjectEncoding", "PixelSnapping", "Point", "PrintJob",
      "PrintJobOptions", "PrintJobOrientation", "ProgressEvent", "Proxy", "QName", "RangeError",
      "Rectangle", "ReferenceError", "RegExp", "Responder", "Sample", "Scene", "ScriptTimeoutError",
      "Security", "SecurityDomain", "SecurityError", "SecurityErrorEvent", "SecurityPanel",
      "Selection", "Shape", "SharedObject", "SharedObjectFlushStatus", "SimpleButton", "Socket",
      "Sound", "SoundChannel", "SoundLoaderContext", "SoundMixer", "SoundTransform", "SpreadMethod",
      "Sprite", "StackFrame", "StackOverflowError", "Stage", "StageAlign", "StageDisplayState",
      "StageQuality", "StageScaleMode", "StaticText", "StatusEvent", "String", "StyleSheet",
      "SWFVersion", "SyncEvent", "SyntaxError", "System", "TextColorType", "TextField",
      "TextFieldAutoSize", "TextFieldType", "TextFormat", "TextFormatAlign", "TextLineMetrics",
      "TextRenderer", "TextSnapshot", "Timer", "TimerEvent", "Transform", "TypeError", "uint",
      "URIError", "URLLoader", "URLLoaderDataFormat", "URLRequest", "URLRequestHeader",
      "URLRequestMethod", "URLStream", "URLVariabeles", "VerifyError", "Video", "XML",
      "XMLDocument", "XMLList", "XMLNode", "XMLNodeType", "XMLSocket", "XMLUI"
  };

  Actionscript = r.Register(MustNewLexer(
      Config{.Name = "ActionScript",
             .Aliases = {"as", "actionscript"},
             .Filenames = {"*.as"},
             .MimeTypes = {"application/x-actionscript", "text/x-actionscript", "text/actionscript"},
             .DotAll = true,
             .NotMultiline = true},
      [] { return Rules{
          {"root", {
              {R"(\s+)", Text},
              {R"(//.*?\n)", CommentSingle},
              {R"(/\*.*?\*/)", CommentMultiline},
              {R"(/(\\\\|\\/|[^/\n])*/[gim]*)", LiteralStringRegex},
              {R"([~^*!%&<>|+=:;,/?\\-]+)", Operator},
              {R"([{}\[\]();.]+)", Punctuation},
              {Words("", R"(\b)", {"case", "default", "for", "each", "in", "while", "do", "break", "return", "continue", "if", "else", "throw", "try", "catch", "var", "with", "new", "typeof", "arguments", "instanceof", "this", "switch"}), Keyword},
              {Words("", R"(\b)", {"class", "public", "final", "internal", "native", "override", "private", "protected", "static", "import", "extends", "implements", "interface", "intrinsic", "return", "super", "dynamic", "function", "const", "get", "namespace", "package", "set"}), KeywordDeclaration},
              {R"((true|false|null|NaN|Infinity|-Infinity|undefined|Void)\b)", KeywordConstant},
              {Words("", R"(\b)", builtins), NameBuiltin},
              {Words("", R"(\b)", {"decodeURI", "decodeURIComponent", "encodeURI", "escape", "eval", "isFinite", "isNaN", "isXMLName", "clearInterval", "fscommand", "getTimer", "getURL", "getVersion", "parseFloat", "parseInt", "setInterval", "trace", "updateAfterEvent", "unescape"}), NameFunction},
              {R"([$a-zA-Z_]\w*)", NameOther},
              {R"([0-9][0-9]*\.[0-9]+([eE][0-9]+)?[fd]?)", LiteralNumberFloat},
              {R"(0x[0-9a-f]+)", LiteralNumberHex},
              {R"([0-9]+)", LiteralNumberInteger},
              {R"("(\\\\|\\"|[^"])*")", LiteralStringDouble},
              {R"('(\\\\|\\'|[^'])*')", LiteralStringSingle},
          }},
      }; }));
}

}  // namespace tintel::lexers::a
