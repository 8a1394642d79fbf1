export function hashDoCorpo(corpo?: Buffer | Uint8Array | string): string
export function criarVerificador(o: { chave: Buffer; janelaS?: number; agoraMs?: () => number }): {
  verificar(p: { metodo: string; caminho: string; corpo?: Buffer; tipoConteudo?: string; autorizacao?: string }): {
    ok: boolean
    motivo?: string
  }
}
