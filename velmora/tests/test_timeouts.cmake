# Hard limits for tests whose fault would hang them rather than fail them. Included by CTest
# after the discovered tests are defined.
set_tests_properties("velmora.TextBoxWrap.Table" PROPERTIES TIMEOUT 20)
