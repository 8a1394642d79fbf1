// Whether the table definitions were applied in this run of the program: the boot sets it
// after its own definitions step, and the first data download applies them itself when
// the boot could not. It lives only in memory, so every start checks the structure once.
let aplicadas = false

export const estadoDdl = {
  marcarDdl(valor: boolean): void {
    aplicadas = valor
  },
  ddlSincronizado: (): boolean => aplicadas,
}
