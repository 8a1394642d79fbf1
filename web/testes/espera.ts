// Polling in tests whose work runs on real I/O (the test host, the simulator): the wait
// yields to the event loop between checks and gives up with a clear message.
export async function ate(cond: () => boolean | Promise<boolean>, ms = 15000): Promise<void> {
  const limite = performance.now() + ms
  while (!(await cond())) {
    if (performance.now() > limite) throw new Error('condição não chegou')
    await new Promise((ok) => setImmediate(ok))
  }
}
