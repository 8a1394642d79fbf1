// The home screen's script is fetched while the operator signs in. The route table owns the
// lazily loaded screen and says how to fetch it; the login screen only asks.
let precarregar: () => void = () => {}

export function definirPrecargaInicio(funcao: () => void): void {
  precarregar = funcao
}

/** Fetches the home screen's script ahead of its visit: the login screen asks once its form is ready. */
export function precarregarInicio(): void {
  precarregar()
}
