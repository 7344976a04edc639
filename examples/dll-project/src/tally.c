/* The C part of widgets.dll. */
int tally_total = 0;
int tally_add(int n) { return tally_total += n; }
int __stdcall tally_reset(void) { int old = tally_total; tally_total = 0; return old; }
