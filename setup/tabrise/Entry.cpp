// Tabrise.so keeps no state: nothing to do when it is loaded or unloaded.
