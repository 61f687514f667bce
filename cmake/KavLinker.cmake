# The linker. The default BFD linker spends most of a test program's link copying debug information;
# lld (or gold) links the same objects several times faster. KAV_LINKER names one, "auto" takes the
# first that works, an empty value keeps the compiler's default.
set(KAV_LINKER "auto" CACHE STRING "Linker for -fuse-ld (auto: lld, else gold, else the default)")
if(KAV_LINKER STREQUAL "auto")
    include(CheckLinkerFlag)
    foreach(candidate lld gold)
        check_linker_flag(CXX -fuse-ld=${candidate} KAV_LINKER_${candidate}_WORKS)
        if(KAV_LINKER_${candidate}_WORKS)
            add_link_options(-fuse-ld=${candidate})
            break()
        endif()
    endforeach()
elseif(KAV_LINKER)
    add_link_options(-fuse-ld=${KAV_LINKER})
endif()
