/* gadgets.dll: its ordinals come from the .DEF file of its last release. */
int gadget_count(void) { return 4; }
int gadget_flags = 0x11;
int gadget_new_in_this_release(void) { return 1; }
