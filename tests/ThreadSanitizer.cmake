# The tests whose code runs on several threads at once, built alone with
# ThreadSanitizer (MS_TSAN) from the same sources as the other tests: the link
# to the GameServer and its send queue, the script queues and their ask pool, the logger, the
# thread manager, and the list of players whose packets arrived. `tsan_tests`
# builds them; their tests carry the label "tsan".
set(_t ${CMAKE_CURRENT_SOURCE_DIR})
ms_test_sources(tsan_link_tests
  SOURCES ${_t}/e2e/GameServerLinkTest.cpp ${_t}/e2e/GameServerPeer.cpp ${_t}/e2e/PacedReader.cpp
  DEPS sharedefine foundation NEEDS tollgrove logvane LABELS tsan)
ms_test_sources(tsan_thread_tests
  SOURCES ${_t}/platform/ThreadManagerTest.cpp
  DEPS foundation sharedefine NEEDS tollgrove logvane LABELS tsan)
ms_test_sources(tsan_script_tests
  SOURCES ${_t}/ShareDefine/ScriptLoaderQueueTest.cpp
  DEPS sharedefine NEEDS logvane tollgrove LABELS tsan)
ms_test_sources(tsan_log_tests
  SOURCES ${_t}/foundation/LogFrontTest.cpp ${_t}/foundation/LockTest.cpp ${_t}/foundation/AAutoQueueTest.cpp
  DEPS foundation NEEDS logvane LABELS tsan)
add_custom_target(tsan_tests DEPENDS tsan_link_tests tsan_thread_tests tsan_script_tests tsan_log_tests)
ms_test_sources(tsan_backup_tests
  SOURCES ${_t}/GameLogic/DataSave/BackupWorkerTest.cpp ${PROJECT_SOURCE_DIR}/GameLogic/Controlers/BackupWorker.cpp
  DEPS foundation LABELS tsan)
add_dependencies(tsan_tests tsan_backup_tests)
ms_test_sources(tsan_arrival_tests
  SOURCES ${_t}/GameLogic/GameWorld/PacketArrivalListTest.cpp
    ${PROJECT_SOURCE_DIR}/GameLogic/GameWorld/Player/PacketArrivalList.cpp
  LABELS tsan)
add_dependencies(tsan_tests tsan_arrival_tests)
ms_test_sources(tsan_handover_tests
  SOURCES ${_t}/e2e/PacketHandOverTest.cpp ${PROJECT_SOURCE_DIR}/GameLogic/GameWorld/Player/PacketArrivalList.cpp
  DEPS sharedefine foundation NEEDS tollgrove logvane LABELS tsan)
add_dependencies(tsan_tests tsan_handover_tests)
ms_test_sources(tsan_send_queue_tests
  SOURCES ${_t}/platform/SendQueueTest.cpp ${PROJECT_SOURCE_DIR}/platform/tollgrove/SendQueue.cpp
  LABELS tsan)
add_dependencies(tsan_tests tsan_send_queue_tests)
