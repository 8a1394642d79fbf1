// Types of the batch builder's table classification, for the web tests.
export function loteDaTabela(definicao: { item: string; lote?: string }): 'acesso' | 'dados'
