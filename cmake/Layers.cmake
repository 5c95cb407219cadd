# The game's folders, lowest first, and what each may use directly (uses are transitive:
# level may use driving and so progress). The engine sits below all of them; app on top uses
# everything. CMakeLists.txt builds one library per folder from this table and
# tests/layering/CheckIncludes.cmake checks every #include against it.
set(NS_GAME_LAYERS progress driving level passengers stations trackside flow drivers menus ads)
set(NS_USES_progress "")
set(NS_USES_driving progress)
set(NS_USES_level driving)
set(NS_USES_passengers level)
set(NS_USES_stations passengers)
set(NS_USES_trackside stations)
set(NS_USES_flow trackside)
set(NS_USES_drivers flow)
set(NS_USES_menus flow)
set(NS_USES_ads flow)

# NS_ALLOWED_<layer>: the layer itself and every layer it may use, transitively.
foreach(layer ${NS_GAME_LAYERS})
  set(allowed ${layer})
  set(todo ${NS_USES_${layer}})
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST allowed)
      list(APPEND allowed ${next})
      list(APPEND todo ${NS_USES_${next}})
    endif()
  endwhile()
  set(NS_ALLOWED_${layer} ${allowed})
endforeach()
