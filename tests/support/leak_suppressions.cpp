// LeakSanitizer reads this program's suppressions from here. fontconfig loses
// a few hundred bytes while parsing the system's configuration (a program
// calling only FcInit shows it), and no caller can free them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
