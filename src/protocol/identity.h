// Who the engine says it is. The release version and the name the protocols
// announce both come from the build's project(VERSION ...): release 0.63.0
// calls itself "Vorpel v.063", the name GUIs have always been shown.
#pragma once

constexpr const char* ENGINE_NAME = VORPEL_NAME;
constexpr const char* ENGINE_AUTHOR = "Ostrel Yarvik";
constexpr const char* ENGINE_VERSION = VORPEL_VERSION;
