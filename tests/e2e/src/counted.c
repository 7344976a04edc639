/* Three functions, for ordinals at the top of the PE range. */
int first(void) { return 1; }
int second(void) { return 2; }
int third(void) { return 3; }
