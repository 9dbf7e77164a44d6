/*
 * Builds the Arduino lexer by mixing the shared C and C++ rule groups with word lists for the
 * Arduino language and its libraries. One helper assembles the complete state table, and the
 * initialiser hands that helper to the lexer's constructor and stores the registered result. Most
 * of the behaviour lies in the order of the groups, because several words appear in more than one
 * list and the earliest matching rule decides their type.
 */
#include <span>
#include <string_view>

#include "lexers/a/a.h"
#include "lexers/c/cfamily.h"
#include "tintel/tintel.h"

namespace tintel::lexers::a {

// Null until initArduino has run, so code that reads it must come after the registration.
const Lexer* Arduino = nullptr;

namespace {

// Joins the rule groups into one list, lets CFamilyRules turn that into a state table, and then
// adds the state that the class rule needs. The 36 counts words from the front of CppKeywords, so
// that array must hold at least 36 entries, and a word inserted or removed among them moves the
// cut made here. The span only views the array and copies no words.
Rules arduinoRules() {
  using namespace c;
  // C++'s keywords up to "final".
  const std::span<const std::string_view> cppKeywords(CppKeywords.data(), 36);
  // Earlier groups win. String is in both the KeywordType and the NameVariable list and so becomes
  // KeywordType, and IPAddress is taken as a class before the function list sees it. Floats
  // precede integers so that 1.5 is not cut after the 1, and the general names come last because
  // they would take the listed words too. The closing \b makes a list match whole words:
  // analogRead fails on analogReadResolution and the longer entry is tried, while Serial fails on
  // Serial_Begin, which is left for the function list.
  Rules rules = CFamilyRules(Cat({
      {{Words("", R"(\b)", cppKeywords), Keyword},
       {R"(char(16_t|32_t)\b)", KeywordType},
       {R"((class)\b(\s*))", ByGroups(Keyword, Text), Push("classname")}},
      CppStringPrefixes(),
      CStringLiterals(),
      CFloats(),
      CIntegers(),
      COperators(),
      {CKeywords(),
       {R"((_Bool|_Complex|_Imaginary|array|atomic_bool|atomic_char|atomic_int|atomic_llong|)"
        R"(atomic_long|atomic_schar|atomic_short|atomic_uchar|atomic_uint|atomic_ullong|)"
        R"(atomic_ulong|atomic_ushort|auto|bool|boolean|BooleanVariables|Byte|byte|Char|char|)"
        R"(char16_t|char32_t|class|complex|Const|const|const_cast|delete|double|dynamic_cast|)"
        R"(enum|explicit|extern|Float|float|friend|inline|Int|int|int16_t|int32_t|int64_t|)"
        R"(int8_t|Long|long|new|NULL|null|operator|private|PROGMEM|protected|public|register|)"
        R"(reinterpret_cast|short|signed|sizeof|Static|static|static_cast|String|struct|)"
        R"(typedef|uint16_t|uint32_t|uint64_t|uint8_t|union|unsigned|virtual|Void|void|)"
        R"(Volatile|volatile|word)\b)",
        KeywordType},
       {R"((and|final|If|Loop|loop|not|or|override|setup|Setup|throw|try|xor)\b)", Keyword},
       {R"((ANALOG_MESSAGE|BIN|CHANGE|DEC|DEFAULT|DIGITAL_MESSAGE|EXTERNAL|FALLING|)"
        R"(FIRMATA_STRING|HALF_PI|HEX|HIGH|INPUT|INPUT_PULLUP|INTERNAL|INTERNAL1V1|INTERNAL1V1|)"
        R"(INTERNAL2V56|INTERNAL2V56|LED_BUILTIN|LED_BUILTIN_RX|LED_BUILTIN_TX|LOW|LSBFIRST|)"
        R"(MSBFIRST|OCT|OUTPUT|PI|REPORT_ANALOG|REPORT_DIGITAL|RISING|SET_PIN_MODE|SYSEX_START|)"
        R"(SYSTEM_RESET|TWO_PI)\b)",
        KeywordConstant},
       {R"((boolean|const|byte|word|string|String|array)\b)", NameVariable},
       {R"((Keyboard|KeyboardController|MouseController|SoftwareSerial|EthernetServer|)"
        R"(EthernetClient|LiquidCrystal|RobotControl|GSMVoiceCall|EthernetUDP|EsploraTFT|)"
        R"(HttpClient|RobotMotor|WiFiClient|GSMScanner|FileSystem|Scheduler|GSMServer|)"
        R"(YunClient|YunServer|IPAddress|GSMClient|GSMModem|Keyboard|Ethernet|Console|GSMBand|)"
        R"(Esplora|Stepper|Process|WiFiUDP|GSM_SMS|Mailbox|USBHost|Firmata|PImage|Client|)"
        R"(Server|GSMPIN|FileIO|Bridge|Serial|EEPROM|Stream|Mouse|Audio|Servo|File|Task|GPRS|)"
        R"(WiFi|Wire|TFT|GSM|SPI|SD)\b)",
        NameClass},
       {R"((abs|Abs|accept|ACos|acos|acosf|addParameter|analogRead|AnalogRead|)"
        R"(analogReadResolution|AnalogReadResolution|analogReference|AnalogReference|)"
        R"(analogWrite|AnalogWrite|analogWriteResolution|AnalogWriteResolution|answerCall|asin|)"
        R"(ASin|asinf|atan|ATan|atan2|ATan2|atan2f|atanf|attach|attached|attachGPRS|)"
        R"(attachInterrupt|AttachInterrupt|autoscroll|available|availableForWrite|background|)"
        R"(beep|begin|beginPacket|beginSD|beginSMS|beginSpeaker|beginTFT|beginTransmission|)"
        R"(beginWrite|bit|Bit|BitClear|bitClear|bitRead|BitRead|bitSet|BitSet|BitWrite|)"
        R"(bitWrite|blink|blinkVersion|BSSID|buffer|byte|cbrt|cbrtf|Ceil|ceil|ceilf|changePIN|)"
        R"(char|charAt|checkPIN|checkPUK|checkReg|circle|cityNameRead|cityNameWrite|clear|)"
        R"(clearScreen|click|close|compareTo|compassRead|concat|config|connect|connected|)"
        R"(constrain|Constrain|copysign|copysignf|cos|Cos|cosf|cosh|coshf|countryNameRead|)"
        R"(countryNameWrite|createChar|cursor|debugPrint|degrees|Delay|delay|DelayMicroseconds|)"
        R"(delayMicroseconds|detach|DetachInterrupt|detachInterrupt|DigitalPinToInterrupt|)"
        R"(digitalPinToInterrupt|DigitalRead|digitalRead|DigitalWrite|digitalWrite|disconnect|)"
        R"(display|displayLogos|drawBMP|drawCompass|encryptionType|end|endPacket|endSMS|)"
        R"(endsWith|endTransmission|endWrite|equals|equalsIgnoreCase|exists|exitValue|Exp|exp|)"
        R"(expf|fabs|fabsf|fdim|fdimf|fill|find|findUntil|float|floor|Floor|floorf|flush|fma|)"
        R"(fmaf|fmax|fmaxf|fmin|fminf|fmod|fmodf|gatewayIP|get|getAsynchronously|getBand|)"
        R"(getButton|getBytes|getCurrentCarrier|getIMEI|getKey|getModifiers|getOemKey|)"
        R"(getPINUsed|getResult|getSignalStrength|getSocket|getVoiceCallStatus|getXChange|)"
        R"(getYChange|hangCall|height|highByte|HighByte|home|hypot|hypotf|image|indexOf|int|)"
        R"(interrupts|IPAddress|IRread|isActionDone|isAlpha|isAlphaNumeric|isAscii|isControl|)"
        R"(isDigit|isDirectory|isfinite|isGraph|isHexadecimalDigit|isinf|isListening|)"
        R"(isLowerCase|isnan|isPIN|isPressed|isPrintable|isPunct|isSpace|isUpperCase|isValid|)"
        R"(isWhitespace|keyboardRead|keyPressed|keyReleased|knobRead|lastIndexOf|ldexp|ldexpf|)"
        R"(leftToRight|length|line|lineFollowConfig|listen|listenOnLocalhost|loadImage|localIP|)"
        R"(log|Log|log10|log10f|logf|long|lowByte|LowByte|lrint|lrintf|lround|lroundf|)"
        R"(macAddress|maintain|map|Map|Max|max|messageAvailable|Micros|micros|millis|Millis|)"
        R"(Min|min|mkdir|motorsStop|motorsWrite|mouseDragged|mouseMoved|mousePressed|)"
        R"(mouseReleased|move|noAutoscroll|noBlink|noBuffer|noCursor|noDisplay|noFill|)"
        R"(noInterrupts|NoInterrupts|noListenOnLocalhost|noStroke|noTone|NoTone|onReceive|)"
        R"(onRequest|open|openNextFile|overflow|parseCommand|parseFloat|parseInt|parsePacket|)"
        R"(pauseMode|peek|PinMode|pinMode|playFile|playMelody|point|pointTo|position|Pow|pow|)"
        R"(powf|prepare|press|print|printFirmwareVersion|println|printVersion|process|)"
        R"(processInput|PulseIn|pulseIn|pulseInLong|PulseInLong|put|radians|random|Random|)"
        R"(randomSeed|RandomSeed|read|readAccelerometer|readBlue|readButton|readBytes|)"
        R"(readBytesUntil|readGreen|readJoystickButton|readJoystickSwitch|readJoystickX|)"
        R"(readJoystickY|readLightSensor|readMessage|readMicrophone|readNetworks|readRed|)"
        R"(readSlider|readString|readStringUntil|readTemperature|ready|rect|release|releaseAll|)"
        R"(remoteIP|remoteNumber|remotePort|remove|replace|requestFrom|retrieveCallingNumber|)"
        R"(rewindDirectory|rightToLeft|rmdir|robotNameRead|robotNameWrite|round|roundf|RSSI|)"
        R"(run|runAsynchronously|running|runShellCommand|runShellCommandAsynchronously|)"
        R"(scanNetworks|scrollDisplayLeft|scrollDisplayRight|seek|sendAnalog|)"
        R"(sendDigitalPortPair|sendDigitalPorts|sendString|sendSysex|Serial_Available|)"
        R"(Serial_Begin|Serial_End|Serial_Flush|Serial_Peek|Serial_Print|Serial_Println|)"
        R"(Serial_Read|serialEvent|setBand|setBitOrder|setCharAt|setClockDivider|setCursor|)"
        R"(setDataMode|setDNS|setFirmwareVersion|setMode|setPINUsed|setSpeed|setTextSize|)"
        R"(setTimeout|ShiftIn|shiftIn|ShiftOut|shiftOut|shutdown|signbit|sin|Sin|sinf|sinh|)"
        R"(sinhf|size|sizeof|Sq|sq|Sqrt|sqrt|sqrtf|SSID|startLoop|startsWith|step|stop|stroke|)"
        R"(subnetMask|substring|switchPIN|tan|Tan|tanf|tanh|tanhf|tempoWrite|text|toCharArray|)"
        R"(toInt|toLowerCase|tone|Tone|toUpperCase|transfer|trim|trunc|truncf|tuneWrite|turn|)"
        R"(updateIR|userNameRead|userNameWrite|voiceCall|waitContinue|width|WiFiServer|word|)"
        R"(write|writeBlue|writeGreen|writeJSON|writeMessage|writeMicroseconds|writeRed|)"
        R"(writeRGB|yield|Yield)\b)",
        NameFunction}},
      CReserved(),
      CNames(),
  }));
  // The class rule pushes this state by name, so the key must stay spelled as it is there.
  // Assigning through the index replaces an entry already held under that key. Both rules pop, so
  // the state lasts for one token: in <class T> the T becomes NameClass, while in <class> the
  // lookahead sees the > and leaves without consuming it.
  rules["classname"] = {
      {R"([a-zA-Z_]\w*)", NameClass, Pop(1)},
      {R"(\s*(?=>))", Text, Pop(1)},
  };
  // The table is complete only here; returned before the assignment above, it would lack the state
  // this function defines for class names.
  return rules;
}

}  // namespace

// Must run before Arduino is used, and takes the registry that will hold the lexer.
void initArduino(internal::Registry& r) {
  // Passes arduinoRules itself and not its result, so the table is built when the lexer calls for
  // it. When editing the word lists in that function, keep the | at the end of each piece:
  // adjacent raw strings are joined into one pattern, and without it the last word of a line and
  // the first of the next would fuse into one.
  Arduino = r.Register(MustNewLexer(Config{.Name = "Arduino",
                                           .Aliases = {"arduino"},
                                           .Filenames = {"*.ino"},
                                           .MimeTypes = {"text/x-arduino"},
                                           .EnsureNL = true},
                                    arduinoRules));
}

}  // namespace tintel::lexers::a
