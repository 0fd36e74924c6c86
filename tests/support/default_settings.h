// The settings file written from the start values, as the settings and editor tests expect it
// byte for byte.
#pragma once

namespace testing_support {

inline constexpr char DefaultSettingsFile[] = "Time=Off\n"
                                              "Bar size=Large\n"
                                              "Memory=Classic\n"
                                              "Show screens=On\n"
                                              ";------------------------------------------\n"
                                              "Logo=gfx/logo.jpg\n"
                                              ";------------------------------------------\n"
                                              "Show Icons=Off\n"
                                              "Only Icons=Only Icons\n"
                                              "Auto Close=When you select\n"
                                              "Show Quit=On\n"
                                              "Open Delay=25\n"
                                              "Close Delay=0\n"
                                              ";------------------------------------------\n"
                                              "Stack=30000\n";

} // namespace testing_support
