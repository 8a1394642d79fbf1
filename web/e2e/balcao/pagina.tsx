// The counter grid over a small sale: line 1 a plain product at 10.00, lines 2 and 3 one
// kit's components, line 4 a campaign price, line 5 another plain product. What the grid
// asks of the sale (quantity, price, scan, search, removal, leave) is appended to
// `window.__eventos` and, for quantities and prices, applied to the page's sale.
import { StrictMode, useState } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import { definirFonteMoeda, formatoMoedaPadrao } from '../../shell/fontesEmpresa'
import { iniciarTraducoes } from '../../shell/i18n'
import { Toaster, TooltipProvider } from '../../shell/ui'
import { GradeDoBalcao } from '../../venda/balcao/GradeDoBalcao'
import type { AbaVenda, LinhaVenda } from '../../venda/modeloVenda'

declare global {
  interface Window {
    __eventos: unknown[]
  }
}
window.__eventos = []
definirFonteMoeda({ atual: () => formatoMoedaPadrao, subscribe: () => () => {}, garantirCarregado: () => {} })
iniciarTraducoes()

const linha = (sequencia: number, descricao: string, extra: Partial<LinhaVenda> = {}): LinhaVenda => ({
  hibridoId: sequencia,
  pdvUuid: 'l' + sequencia,
  sequencia,
  produto_id: 100 + sequencia,
  grade_id: null,
  descricao,
  quantidade: '1',
  valor_unitario: '10.00',
  valor_final: '10.00',
  sub_desconto: '0',
  promocional: false,
  dados: {},
  total: '10.00',
  ...extra,
})

const inicial: AbaVenda = {
  numero: 1,
  hibridoId: 1,
  rotulo: 'DAV 1',
  modelo: 3,
  iniciadaEm: '',
  cabecalho: { armazenamento_id: 1 } as AbaVenda['cabecalho'],
  itens: [
    linha(1, 'Camiseta'),
    linha(2, 'Pão', { hash_kit: 'k1', dados: { kit: { id: 9, descricao: 'Café' } } }),
    linha(3, 'Manteiga', { hash_kit: 'k1', dados: { kit: { id: 9, descricao: 'Café' } } }),
    linha(4, 'Caneca', { valor_final: '8.00', dados: { descontoAplicado: { origem: 'promocao' } as never } }),
    linha(5, 'Queijo'),
  ],
}
const ev = (...e: unknown[]) => window.__eventos.push(e)

function Pagina() {
  const [venda, setVenda] = useState(inicial)
  const mudar = (sequencia: number, campos: Partial<LinhaVenda>) =>
    setVenda((v) => ({ ...v, itens: v.itens.map((l) => (l.sequencia === sequencia ? { ...l, ...campos } : l)) }))
  return (
    <TooltipProvider>
      <main className="flex h-screen flex-col">
        <GradeDoBalcao
          venda={venda}
          bipagem={{
            biparTexto: async (t) => (ev('bipar', t), true),
            pesquisa: { aberta: false, abrir: () => ev('pesquisa'), fechar: () => {}, escolher: async () => true, termo: '' },
          }}
          itens={{
            alterarQuantidade: async (_a, s, q) => (ev('quantidade', s, q), mudar(s, { quantidade: q }), true),
            alterarPreco: async (_a, s, p) => (ev('preco', s, Number(p)), mudar(s, { valor_final: p }), true),
            removerAlteracao: async (_a, s) => (ev('reverter', s), true),
            alterarReferencia: async () => true,
          }}
          aoRemover={(s) => ev('remover', s)}
          aoConcluir={() => ev('concluir')}
          aoInutilizar={() => ev('inutilizar')}
          aoSair={() => ev('sair')}
          beneficios={{ cashback: '0', clubeAplicado: '0', clubePossivel: '0' }}
          participa={{ clube: false, cashback: false }}
          saldos={null}
          outrasAbas={new Map()}
          aoSelecionarLinha={() => {}}
        />
      </main>
      <Toaster />
    </TooltipProvider>
  )
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Pagina />
  </StrictMode>,
)
