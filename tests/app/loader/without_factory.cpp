// A library under the loader's name that lacks the environment factory.
extern "C" int notTheEnvironmentFactory() { return 0; }
