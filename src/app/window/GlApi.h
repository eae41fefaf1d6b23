/*
 * Keeps one table of OpenGL entry points and turns it, through a macro passed in as X, into
 * whatever code is needed per entry. Here it becomes a set of extern function pointers; GlApi.cpp
 * runs the same table again to define them as null and to fill them in LoadFunctions. A new
 * function therefore needs one new row, and its declaration, definition and lookup follow from it.
 * The pointers are shared by the whole program, and calling one before LoadFunctions has filled it
 * is a call through null, so a context must be current and the load done first.
 */
#pragma once

// The OpenGL 3.3 core functions the window build uses, loaded at run time through SDL once a
// context exists (Debian ships no GL loader library). Include only from src/app/window/.

#include <GL/glcorearb.h>

namespace gf::gl {

// OpenGL ES (WebGL2) has only the float form of glClearDepth; the desktop core profile 3.3
// only the double one.
#ifdef __EMSCRIPTEN__
#define GF_GL_CLEAR_DEPTH(X) X(PFNGLCLEARDEPTHFPROC, ClearDepth, glClearDepthf)
#else
// The choice is made out here because a preprocessor condition cannot stand inside the body of the
// table macro. Both forms keep the name ClearDepth, so calling code is spelled the same on either
// target: a float argument is passed as it is on the web and widened to double on the desktop. The
// symbol has to differ along with the type, since LoadFunctions looks it up by its text and would
// report a name the platform does not offer as missing. Taking X as a parameter lets this row
// serve declaring, defining and loading alike.
#define GF_GL_CLEAR_DEPTH(X) X(PFNGLCLEARDEPTHPROC, ClearDepth, glClearDepth)
#endif

// X(type, name, symbol) for every function: called as gl::Name(...).
#define GF_GL_FUNCTIONS(X)                                                                  \
    X(PFNGLGETERRORPROC, GetError, glGetError)                                              \
    X(PFNGLGETSTRINGPROC, GetString, glGetString)                                           \
    X(PFNGLGETINTEGERVPROC, GetIntegerv, glGetIntegerv)                                     \
    X(PFNGLCLEARPROC, Clear, glClear)                                                       \
    X(PFNGLCLEARCOLORPROC, ClearColor, glClearColor)                                        \
    GF_GL_CLEAR_DEPTH(X)                                                                    \
    X(PFNGLVIEWPORTPROC, Viewport, glViewport)                                              \
    X(PFNGLSCISSORPROC, Scissor, glScissor)                                                 \
    X(PFNGLENABLEPROC, Enable, glEnable)                                                    \
    X(PFNGLDISABLEPROC, Disable, glDisable)                                                 \
    X(PFNGLBLENDFUNCPROC, BlendFunc, glBlendFunc)                                           \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate, glBlendFuncSeparate)                   \
    X(PFNGLDEPTHMASKPROC, DepthMask, glDepthMask)                                           \
    X(PFNGLDEPTHFUNCPROC, DepthFunc, glDepthFunc)                                           \
    X(PFNGLCULLFACEPROC, CullFace, glCullFace)                                              \
    X(PFNGLFRONTFACEPROC, FrontFace, glFrontFace)                                           \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset, glPolygonOffset)                               \
    X(PFNGLREADPIXELSPROC, ReadPixels, glReadPixels)                                        \
    X(PFNGLPIXELSTOREIPROC, PixelStorei, glPixelStorei)                                     \
    X(PFNGLGENTEXTURESPROC, GenTextures, glGenTextures)                                     \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures, glDeleteTextures)                            \
    X(PFNGLBINDTEXTUREPROC, BindTexture, glBindTexture)                                     \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D, glTexImage2D)                                        \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri, glTexParameteri)                               \
    X(PFNGLTEXPARAMETERFVPROC, TexParameterfv, glTexParameterfv)                            \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)                               \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap, glGenerateMipmap)                            \
    X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                                        \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)                               \
    X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                                        \
    X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                                        \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, glGenVertexArrays)                         \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, glDeleteVertexArrays)                \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, glBindVertexArray)                         \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer)             \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f, glVertexAttrib4f)                            \
    X(PFNGLVERTEXATTRIB3FPROC, VertexAttrib3f, glVertexAttrib3f)                            \
    X(PFNGLVERTEXATTRIB2FPROC, VertexAttrib2f, glVertexAttrib2f)                            \
    X(PFNGLDRAWELEMENTSPROC, DrawElements, glDrawElements)                                  \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced, glDrawElementsInstanced)       \
    X(PFNGLDRAWARRAYSPROC, DrawArrays, glDrawArrays)                                        \
    X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                                  \
    X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                                  \
    X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)                               \
    X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                                     \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)                      \
    X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                                  \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)                               \
    X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                                  \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, glBindAttribLocation)                \
    X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                                     \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                                  \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog)                   \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)                               \
    X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                                        \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation)                \
    X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                                           \
    X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                                           \
    X(PFNGLUNIFORM2FPROC, Uniform2f, glUniform2f)                                           \
    X(PFNGLUNIFORM3FPROC, Uniform3f, glUniform3f)                                           \
    X(PFNGLUNIFORM4FPROC, Uniform4f, glUniform4f)                                           \
    X(PFNGLUNIFORM1FVPROC, Uniform1fv, glUniform1fv)                                        \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv, glUniform3fv)                                        \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv, glUniform4fv)                                        \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv, glUniformMatrix3fv)                      \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv)                      \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, glGenFramebuffers)                         \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, glDeleteFramebuffers)                \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, glBindFramebuffer)                         \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D, glFramebufferTexture2D)          \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer, glFramebufferRenderbuffer) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, glCheckFramebufferStatus)    \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer, glBlitFramebuffer)                         \
    X(PFNGLDRAWBUFFERSPROC, DrawBuffers, glDrawBuffers)                                     \
    X(PFNGLREADBUFFERPROC, ReadBuffer, glReadBuffer)                                        \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers, glGenRenderbuffers)                      \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers, glDeleteRenderbuffers)             \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer, glBindRenderbuffer)                      \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample, glRenderbufferStorageMultisample)

// Uses two of the three columns: the row for glClear turns into extern PFNGLCLEARPROC Clear, and
// the symbol matters only when loading. Without extern, each source file that includes this header
// would define its own pointers and the link would fail on duplicates; the single definition is in
// GlApi.cpp. The type carries the signature and calling convention, so the compiler checks a call
// through the pointer as it would a normal prototype. The semicolon belongs to the macro, because
// the rows of the table have none between them.
#define GF_GL_DECLARE(type, name, symbol) extern type name;
// Expanded inside gf::gl, so short names such as Enable or Clear do not clash with the same words
// elsewhere. They are variables that are called like functions, and a second LoadFunctions would
// overwrite them. After a failed first load the entries before the missing one are set while that
// one and the later ones are still null, so the result has to be checked before drawing;
// GlWindow::Open gives up on the window in that case. The helper macro is undefined right away,
// but the table itself stays defined for GlApi.cpp to expand.
GF_GL_FUNCTIONS(GF_GL_DECLARE)
#undef GF_GL_DECLARE

/// Loads every function above from the current context. Returns the name of the first one
/// missing, or nullptr when all were found.
const char* LoadFunctions();

}  // namespace gf::gl
