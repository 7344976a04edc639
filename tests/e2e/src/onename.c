/* One exported variable whose symbol is chosen when compiling:
   -DSYMBOL='"_DATA"' defines the symbol _DATA. */
int one_variable __asm__(SYMBOL) = 1;
