// The store pattern of the web application: one current value, observers called with no
// arguments after every change (they read the value themselves), and a removal function
// answered by every registration.
export class Observaveis {
  private readonly fns = new Set<() => void>()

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
        console.error('observador falhou:', e)
      }
    }
  }
}
