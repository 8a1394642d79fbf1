// The customer field with its person picker, and the salesperson field, for the browser
// tests. The people service answers from the page's own fixture and records every call
// in `window.__chamadas`; what the field holds is shown in `[data-valor]`.
// `?vendedor=1` shows the salesperson field; `hideCreate`, `disabled`, `required` and
// `semF3` set the customer field's properties; `valor=semFantasia|fantasiaNula` starts chosen.
import { useState } from 'react'
import './estilos.css'
import { pdvHelper } from '../../dados/pdv'
import { definirFonteMoeda, formatoMoedaPadrao } from '../../shell/fontesEmpresa'
import { iniciarTraducoes } from '../../shell/i18n'
import { usuarioHelper } from '../../seguranca/usuarioHelper'
import { pessoasService } from '../../cadastros/pessoas/pessoasService'
import { CampoCliente, CampoVendedor, type PessoaEscolhida } from '../../cadastros/pessoas/selecao'
import type { PessoaListada } from '../../cadastros/pessoas/pessoaHelper'
import { lojaDaPagina, montarCena } from '../cena'

declare global {
  interface Window {
    __chamadas: unknown[]
    __eventos: unknown[]
    __soltar: () => Promise<unknown>
  }
}
window.__chamadas = []
window.__eventos = []
const params = new URLSearchParams(location.search)
iniciarTraducoes()
definirFonteMoeda({ atual: () => formatoMoedaPadrao, subscribe: () => () => {}, garantirCarregado: () => {} })
lojaDaPagina()

const pessoa = (id: number, nome: string, fantasia: string | null, cpf_cnpj: string | null): PessoaListada =>
  ({ id, nome, fantasia, cpf_cnpj, cliente: true, fornecedor: false, colaborador: false, ativo: true, tipo_pessoa: 'f', fone: '11987654321', emails: [], cidade: 'SÃO PAULO' }) as unknown as PessoaListada
const pessoas = [
  pessoa(1, 'MARIA DA SILVA SANTOS', 'MARIA MODAS', '52998224725'),
  pessoa(2, 'JOAO PEREIRA LIMA', null, null),
  pessoa(3, 'MARIANA COSTA', null, '11144477735'),
]
const casa = (p: PessoaListada, texto: string) => (p.nome ?? '').includes(texto.toUpperCase()) || (p.cpf_cnpj ?? '').includes(texto.replace(/\D/g, '') || '#')

// `?segurar=texto`: a search for that text answers only when `window.__soltar()` is called.
const segurada = params.get('segurar')
let soltar = () => {}
const segurar = new Promise<void>((r) => (soltar = r))
window.__soltar = () => {
  soltar()
  return new Promise((r) => setTimeout(r, 100))
}
pessoasService.listar = async (args = {}) => {
  window.__chamadas.push(['listar', args])
  if (params.has('falhaBusca')) throw new Error('sem banco')
  if (segurada !== null && args.termo === segurada) await segurar
  return pessoas.filter((p) => casa(p, args.termo ?? '')).map((p) => ({ id: p.id, nome: p.nome, fantasia: p.fantasia, cpf_cnpj: p.cpf_cnpj, fone: p.fone, emails: [], status_cliente: null }))
}
pessoasService.crud.listar = async (corpo = {}) => {
  window.__chamadas.push(['crud', corpo])
  return pessoas.filter((p) => (!corpo.nome || casa(p, String(corpo.nome))) && (!corpo.cpf_cnpj || casa(p, String(corpo.cpf_cnpj))))
}
pessoasService.listasDeFiltro = async () => ({ segmentos: [{ id: 1, descricao: 'VAREJO' }], carteiras: [], rfm: [] })
pessoasService.obter = (async (id: number | string) => {
  window.__chamadas.push(['obter', id])
  if (params.has('falhaObter')) throw new Error('fora do ar')
  return { id, nome: 'NOME DO BACK-OFFICE', fantasia: 'FANTASIA DO BACK-OFFICE', tipo_pessoa: 'f', cliente: true, ativo: true }
}) as typeof pessoasService.obter
pessoasService.listasDePais = async () => ({ paises: [{ id: 1058, pais: 'BRASIL', codigo_pais: '1058', iso2: 'br' }], ddi: [{ id: 1, codigo: '55', pais: 'Brasil', iso2: 'br' }] })
pessoasService.ddis = async () => [{ id: 1, codigo: '55', pais: 'Brasil', iso2: 'br' }]
pessoasService.listasDoCadastro = async () => ({})
pessoasService.porDocumento = async () => null
pessoasService.criar = async (corpo) => {
  window.__chamadas.push(['criar', corpo])
  return 900
}

pdvHelper.obter = (async () => ({ id: 1, empresa_id: 1 })) as typeof pdvHelper.obter
usuarioHelper.vendedores = async () => [
  { id: 312, nome: 'ZÉLIA' },
  { id: 1201, nome: 'ÁBNER CÔRTES' },
  { id: 12, nome: 'CD AB' },
  { id: 120, nome: 'ABEL MCDONALD' },
  ...Array.from({ length: 20 }, (_, i) => ({ id: 500 + i, nome: `VENDEDOR ${i + 1}` })),
]

const inicial: PessoaEscolhida | null =
  params.get('valor') === 'semFantasia' ? { id: 2, nome: 'JOAO PEREIRA LIMA' } : params.get('valor') === 'fantasiaNula' ? { id: 2, nome: 'JOAO PEREIRA LIMA', fantasia: null } : null

function Cena() {
  const [cliente, setCliente] = useState<PessoaEscolhida | null>(inicial)
  const [vendedor, setVendedor] = useState(params.get('vendedorInicial') ?? '')
  if (params.has('vendedor'))
    return (
      <div className="flex w-96 flex-col gap-4 p-6">
        <CampoVendedor value={vendedor} onChange={setVendedor} label="Vendedor" required={params.has('required')} listOnFocus={params.has('listOnFocus')} />
        <input data-depois="" placeholder="depois" className="border p-1" />
        <pre data-valor="">{JSON.stringify(vendedor)}</pre>
      </div>
    )
  return (
    <div className="flex w-[32rem] flex-col gap-4 p-6">
      <CampoCliente
        value={cliente}
        onChange={(p) => {
          window.__eventos.push(['onChange', p])
          setCliente(p)
        }}
        hideCreate={params.has('hideCreate')}
        disabled={params.has('disabled')}
        required={params.has('required')}
        showAdvancedSearch={!params.has('semF3')}
        autoFocus
        onView={(p) => window.__eventos.push(['onView', p.id])}
        onPickerVisibleChange={(v) => window.__eventos.push(['picker', v])}
      />
      <pre data-valor="">{JSON.stringify(cliente)}</pre>
    </div>
  )
}

montarCena(
  <main>
    <Cena />
  </main>,
)
