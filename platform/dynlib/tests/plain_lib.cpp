extern "C" __attribute__((visibility("default"))) int tvx_test_twice(int a) { return 2 * a; }
