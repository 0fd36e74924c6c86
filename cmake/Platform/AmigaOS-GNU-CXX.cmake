# The platform's g++ names its objects as gcc does everywhere, NAME.o.
set(CMAKE_CXX_OUTPUT_EXTENSION .o)
