// A list screen over a real grid for the browser tests. The service is the page's own:
// each list request waits until the test answers it (`?manual=1`) or is answered at once
// from the fixture, filtered by the body, so the cases decide the order of the answers.
import i18next from 'i18next'
import { StrictMode, useState } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import { definirFonteMoeda, formatoMoedaPadrao } from '../../shell/fontesEmpresa'
import { iniciarTraducoes } from '../../shell/i18n'
import { ListarCrudDefault, type ColunaLista, type EntradaAuditoria, type FiltroLista, type ServicoLista } from '../../shell/listas'
import { Button, Dialog, DialogContent, DialogTitle, ESPERA_DICA_MS, Toaster, TooltipProvider } from '../../shell/ui'

type Produto = { id: number; descricao: string; referencia: string; preco: string; ativo: boolean }

declare global {
  interface Window {
    __pedidos: { corpo: Record<string, unknown>; responder: (l: unknown) => void; falhar: (m: string) => void }[]
    __inativacoes: [unknown, string][]
    __eventos: unknown[]
  }
}
window.__pedidos = []
window.__inativacoes = []
window.__eventos = []

const params = new URLSearchParams(location.search)
const manual = params.has('manual')
const emDialogo = params.has('emDialogo')
definirFonteMoeda({ atual: () => formatoMoedaPadrao, subscribe: () => () => {}, garantirCarregado: () => {} })
iniciarTraducoes()
i18next.addResource('pt-BR', 'translation', 'produtosDeTeste.title', 'Produtos')

const fixture: Produto[] = [
  {
    id: 1,
    descricao: params.has('longa') ? 'Café torrado e moído extra forte 500 g, embalagem a vácuo com válvula, safra especial de montanha' : 'Café torrado 500 g',
    referencia: 'CF-500',
    preco: '18.9',
    ativo: true,
  },
  { id: 2, descricao: 'Açúcar cristal 1 kg', referencia: 'AC-1', preco: '5.49', ativo: false },
  { id: 3, descricao: 'Queijo minas', referencia: 'QM', preco: '42', ativo: true },
  { id: 4, descricao: 'Banana prata', referencia: 'BN', preco: '7.25', ativo: false },
]

const servico: ServicoLista<Produto> = {
  listar(corpo) {
    const c = corpo as Record<string, unknown>
    return new Promise((ok, falha) => {
      const pedido = { corpo: c, responder: ok, falhar: (m: string) => falha(new Error(m)) }
      window.__pedidos.push(pedido)
      if (!manual)
        ok(
          fixture.filter(
            (p) =>
              (c.id === undefined || p.id === Number(c.id)) &&
              (c.ativo === undefined || p.ativo === c.ativo) &&
              (!c.descricao || p.descricao.toLowerCase().includes(String(c.descricao).toLowerCase())),
          ),
        )
    })
  },
  async inativar(id, motivo) {
    window.__inativacoes.push([id, motivo])
    const p = fixture.find((x) => x.id === Number(id))
    if (p) p.ativo = !p.ativo
  },
  async auditoria(id): Promise<EntradaAuditoria[]> {
    return [
      { id: 2, acao: 'Inativou', n_usuario: 'Caixa Demo', motivo: 'Fora de linha', data_request: '2026-03-02T13:05:00Z', itens: [{ campo: 'ativo', de: true, para: false }] },
      { id: 1, acao: 'Inseriu', usuario: 'demo@zelvor.dev', data_request: '2026-03-01T12:00:00Z', obs: `registro ${id}` },
    ]
  },
}

const colunas: ColunaLista<Produto>[] = [
  { field: 'id', headerName: 'ID', configLabel: 'ID', width: 90 },
  { field: 'descricao', headerName: 'Descrição', configLabel: 'Descrição', width: 320 },
  { field: 'referencia', headerName: 'Referência', configLabel: 'Referência', width: 160 },
  { field: 'preco', headerName: 'Preço', configLabel: 'Preço', type: 'currencyColumn', width: 140 },
  { field: 'ativo', headerName: 'Ativo', configLabel: 'Ativo', boolean: true, width: 100 },
]

const filtros: FiltroLista[] = [
  { key: 'id', label: 'ID', type: 'text', primary: true, width: 90 },
  { key: 'descricao', label: 'Descrição', type: 'text', primary: true, grow: true, placeholder: 'Parte da descrição' },
  {
    key: 'ativo',
    label: 'Status',
    type: 'select',
    primary: true,
    width: 140,
    options: [
      { value: 'true', label: 'Ativos' },
      { value: 'false', label: 'Inativos' },
    ],
  },
  {
    key: 'length',
    label: 'Registros',
    type: 'select',
    options: ['75', '150', '300'].map((v) => ({ value: v, label: v })),
  },
  { key: 'referencia', label: 'Referência', type: 'text' },
]

const corpo = (v: Record<string, string>) => {
  if (v.id?.trim()) return { id: Number(v.id), length: Number(v.length) }
  const c: Record<string, unknown> = { length: Number(v.length) || 75, ativo: v.ativo === 'true' }
  if (v.descricao?.trim()) c.descricao = v.descricao.trim()
  if (v.referencia?.trim()) c.referencia = v.referencia.trim()
  return c
}

function Pagina() {
  const [aberta, setAberta] = useState(true)
  return (
    <main className="flex h-screen flex-col gap-2 p-4">
      <div className="flex gap-2">
        <Button size="sm" variant="outline" data-testid="fechar-lista" onClick={() => setAberta(false)}>
          fechar
        </Button>
        <Button size="sm" variant="outline" data-testid="abrir-lista" onClick={() => setAberta(true)}>
          abrir
        </Button>
      </div>
      <div className="min-h-0 flex-1">
        {aberta &&
          (emDialogo ? (
            <Dialog open>
              <DialogContent aria-describedby={undefined} className="h-[600px] max-w-5xl">
                <DialogTitle>Escolher</DialogTitle>
                {lista}
              </DialogContent>
            </Dialog>
          ) : (
            lista
          ))}
      </div>
    </main>
  )
}

// the same list on the page or inside a dialog (`?emDialogo=1`), as a picker holds it
const lista = (
  <ListarCrudDefault<Produto>
    titleKey="produtosDeTeste"
    allColumns={colunas}
    filters={filtros}
    dados={servico}
    gridName="produtosTeste"
    buildBody={corpo}
    showDateFilters
    renderEditor={({ editId, onClose }) => {
      window.__eventos.push(['editor', editId])
      onClose()
      return null
    }}
  />
)

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <TooltipProvider delayDuration={ESPERA_DICA_MS}>
      <Pagina />
      <Toaster />
    </TooltipProvider>
  </StrictMode>,
)
