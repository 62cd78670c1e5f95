# kw6_resource_library(NAME <target> SCRIPTS <.rc files...> [INCLUDE_DIRS <dirs...>]
#                      [AUTOREGISTER <function>])
#
# Compiles each script with kw6rc into <build>/generated/res/<target>/<stem>_rc.cpp, which
# defines `const win::ResourceModule kw6_rc_<stem>` (platform/kernel/resource_tables.h), and
# builds them into the static library <target>. A resource defined by two of the scripts is a
# build error. Editing a script, or a header it includes, recompiles it.
#
# With AUTOREGISTER, the library also defines `void <function>()`, which registers every module
# with the kernel's lookups, and calls it before main() in every program that links the
# library, directly or through other libraries: the linker is told to keep the file that does
# it (--undefined on an anchor symbol), so a static library cannot drop it.
# Without AUTOREGISTER, programs register the modules themselves (win::ScopedResourceModule).
function(kw6_resource_library)
  cmake_parse_arguments(R "" "NAME;AUTOREGISTER" "SCRIPTS;INCLUDE_DIRS" ${ARGN})
  set(out_dir ${PROJECT_BINARY_DIR}/generated/res/${R_NAME})
  file(MAKE_DIRECTORY ${out_dir})
  set(include_args)
  foreach(dir ${R_INCLUDE_DIRS})
    list(APPEND include_args -I ${dir})
  endforeach()
  set(sources)
  set(id_files)
  foreach(script ${R_SCRIPTS})
    get_filename_component(script ${script} ABSOLUTE)
    get_filename_component(stem ${script} NAME_WE)
    string(MAKE_C_IDENTIFIER ${stem} ident)
    set(cpp ${out_dir}/${ident}_rc.cpp)
    set(ids ${out_dir}/${ident}_rc.ids)
    add_custom_command(
      OUTPUT ${cpp} ${ids}
      COMMAND kw6rc ${include_args} --module kw6_rc_${ident} -o ${cpp} --ids ${ids} -d ${cpp}.d ${script}
      DEPENDS kw6rc ${script}
      DEPFILE ${cpp}.d
      COMMENT "Compiling resource script ${stem}.rc"
      VERBATIM)
    list(APPEND sources ${cpp})
    list(APPEND id_files ${ids})
  endforeach()

  set(modules_cpp ${out_dir}/${R_NAME}_modules.cpp)
  set(link_args)
  if(R_AUTOREGISTER)
    string(MAKE_C_IDENTIFIER "${R_NAME}_linked" anchor)
    set(link_args --register ${R_AUTOREGISTER} --anchor ${anchor})
  endif()
  add_custom_command(
    OUTPUT ${modules_cpp}
    COMMAND kw6rc --link -o ${modules_cpp} ${link_args} ${id_files}
    DEPENDS kw6rc ${id_files}
    COMMENT "Joining the resource modules of ${R_NAME}"
    VERBATIM)

  add_library(${R_NAME} STATIC ${sources} ${modules_cpp})
  target_include_directories(${R_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${R_NAME} PUBLIC platform_kernel)
  if(R_AUTOREGISTER)
    target_link_options(${R_NAME} INTERFACE "LINKER:--undefined=${anchor}")
  endif()
endfunction()
