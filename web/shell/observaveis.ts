// The store pattern of the web application: one current value, observers called with no
// arguments after every change (they read the value themselves), and a removal function
// answered by every registration. One failing observer must not keep the others from
// hearing the change, so its error goes to `aoFalhar` and the round goes on.
export class Observaveis {
  private readonly fns = new Set<() => void>()

  constructor(private readonly aoFalhar: (e: unknown) => void = (e) => console.error('observador falhou:', e)) {}

  subscribe(fn: () => void): () => void {
    this.fns.add(fn)
    return () => {
      this.fns.delete(fn)
    }
  }

  notificar(): void {
    for (const fn of [...this.fns]) {
      try {
        fn()
      } catch (e) {
        this.aoFalhar(e)
      }
    }
  }
}
