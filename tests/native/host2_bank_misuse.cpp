// Writes of the bank that host2 must not make, one per MISUSE value, each
// compiled by the tests with the face's own flags and expected to fail;
// without MISUSE, the guarded forms of the same writes, which must compile.
void use() {
#if !defined(MISUSE)
  qiro::host2::ExclusiveBankAccess hold;
  qiro::host2::write_reset(hold, 1);
  qiro::host2::GuardedPanel panel;
  (void)panel;
#elif MISUSE == 1
  qiro::reset_curve(1);
#elif MISUSE == 2
  qiro::draw_line(0, 0, 255, 255);
#elif MISUSE == 3
  qiro::curve_bank.curves[1][0] = 0;
#elif MISUSE == 4
  qiro::PanelLogic logic;  // the panel, run outside GuardedPanel's hold
#elif MISUSE == 5
  qiro::host2::SharedBankAccess shared;
  qiro::host2::write_reset(shared, 1);  // a reader's hold is no writer's
#endif
}
