// The home's tiles, in display order, with their keys. Pure data: the screen draws them
// and runs their actions.
export type AcaoDoModulo =
  | { tipo: 'venda' }
  | { tipo: 'rota'; destino: string }
  | { tipo: 'menu'; itens: { rotulo: string; destino: string }[] }
  | { tipo: 'dialogo'; qual: 'valePresente' | 'cashback' }
  | { tipo: 'externo'; endereco: 'workspace' | 'redeSocial' }

export interface ModuloInicio {
  chave: string
  rotulo: string
  tecla: string | null
  acao: AcaoDoModulo
  critico?: boolean
  primario?: boolean
  cor: string
}

export const modulosInicio: readonly ModuloInicio[] = [
  { chave: 'vendas', rotulo: 'inicio.vendas', tecla: 'F1', acao: { tipo: 'venda' }, critico: true, primario: true, cor: 'text-primary-foreground bg-primary-foreground/15' },
  { chave: 'devolucao', rotulo: 'inicio.devolucao', tecla: 'F2', acao: { tipo: 'rota', destino: '/devolucao' }, critico: true, cor: 'text-rose-700 bg-rose-100' },
  {
    chave: 'condicional',
    rotulo: 'inicio.condicional',
    tecla: 'F3',
    acao: {
      tipo: 'menu',
      itens: [
        { rotulo: 'inicio.condicionais', destino: '/condicional' },
        { rotulo: 'inicio.clientesCondicional', destino: '/condicional/clientes' },
      ],
    },
    cor: 'text-violet-700 bg-violet-100',
  },
  { chave: 'consultar-preco', rotulo: 'inicio.consultarPreco', tecla: 'F5', acao: { tipo: 'rota', destino: '/consultar-preco' }, cor: 'text-sky-700 bg-sky-100' },
  { chave: 'vale-presente', rotulo: 'inicio.valePresente', tecla: 'F6', acao: { tipo: 'dialogo', qual: 'valePresente' }, cor: 'text-pink-700 bg-pink-100' },
  { chave: 'consultar-cashback', rotulo: 'inicio.consultarCashback', tecla: 'F8', acao: { tipo: 'dialogo', qual: 'cashback' }, critico: true, cor: 'text-emerald-700 bg-emerald-100' },
  { chave: 'clientes', rotulo: 'inicio.clientes', tecla: 'F9', acao: { tipo: 'rota', destino: '/pessoas' }, cor: 'text-amber-700 bg-amber-100' },
  { chave: 'workspace', rotulo: 'inicio.workspace', tecla: 'F10', acao: { tipo: 'externo', endereco: 'workspace' }, cor: 'text-indigo-700 bg-indigo-100' },
  { chave: 'siga-nos', rotulo: 'inicio.sigaNos', tecla: null, acao: { tipo: 'externo', endereco: 'redeSocial' }, cor: 'text-fuchsia-700 bg-fuchsia-100' },
]

/** The tile a key opens: an F-key without modifiers equal to a tile's shortcut. */
export function moduloDaTecla(e: Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'altKey' | 'metaKey' | 'shiftKey'>): ModuloInicio | null {
  if (e.ctrlKey || e.altKey || e.metaKey || e.shiftKey) return null
  return modulosInicio.find((m) => m.tecla === e.key) ?? null
}
