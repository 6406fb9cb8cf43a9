# Read by ctest after the discovered flow tests: the ones that run alone.
set_tests_properties("QueuedTapFlow.SecondClickOfADoubleClickDoesNotAnswerTheNextQuestion"
  PROPERTIES RUN_SERIAL TRUE)
