#include "app/metaball_scene.h"

int main()
{
    return MetaballScene();
}
