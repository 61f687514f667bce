// The embedded resources carry no code of their own; this file gives their library a translation unit.
namespace kav::resources {
int anchor = 0;
}
