/* An object that also carries an export directive of its own. */
__declspec(dllexport) int marked(void) { return 1; }
int unmarked(void) { return 2; }
