// Dear ImGui's OpenGL3 backend built for OpenGL ES 3 contexts, under names
// of its own (the desktop build keeps ImGui_ImplOpenGL3_*): the backend
// picks ES or desktop GL calls when it is compiled, and the game chooses
// the API when it opens the window. UiImGui calls one pair or the other.
#pragma once

struct ImDrawData;

bool ImGui_ImplOpenGL3Es_Init(const char* glslVersion);
void ImGui_ImplOpenGL3Es_Shutdown();
void ImGui_ImplOpenGL3Es_NewFrame();
void ImGui_ImplOpenGL3Es_RenderDrawData(ImDrawData* drawData);
