// SETUPKTRB.so keeps no state between calls: nothing to do when it is loaded or unloaded.
