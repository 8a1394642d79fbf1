// The tabs of the person form below the identification block. Every value lands in the
// working copy and reaches the back office only with the save.
import { ExternalLink, File as IconeArquivo, FileArchive, FileImage, FileSpreadsheet, FileText, GripVertical, Loader2, Plus, Trash2 } from 'lucide-react'
import { useEffect, useRef, useState, type ReactNode } from 'react'
import { anexo } from '../../../dados/anexo'
import { mascararDocumentoDigitado, mascararTelefoneDigitado, somenteDigitos } from '../../../shell/documentos'
import { useTraducao } from '../../../shell/i18n'
import { useCurrency } from '../../../shell/useCurrency'
import { formatarData } from '../../../shell/datas'
import { textoOuNulo } from '../../../shell/textos'
import {
  Button,
  CampoData,
  CurrencyInputTotal,
  Input,
  juntarClasses,
  Label,
  Popover,
  PopoverContent,
  PopoverTrigger,
  SearchableSelect,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  Switch,
  Tabs,
  TabsContent,
  TabsList,
  TabsTrigger,
  toast,
  type Opcao,
} from '../../../shell/ui'
import { CampoCep } from '../campos/CampoCep'
import { ListaMultiplaComCriacao, ListaSimplesComCriacao, type ItemDaLista } from '../campos/ListaComCriacao'
import { SeletorDepartamento, SeletorDistritoLocalidade } from '../campos/SeletoresParaguai'
import { UppercaseInput } from '../campos/UppercaseInput'
import { RegrasCondicionalDialog } from '../campos/RegrasCondicionalDialog'
import { abrirEndereco, ajustesPessoas, enderecoDoPerfil, idDoArquivo, tipoDoArquivo } from '../enderecosExternos'
import { codigosPais, paisEhParaguai, type PaisDaLista } from '../pais'
import type { TipoOpcao } from '../pessoasService'
import { normalizarEstabelecimento, ehEstabelecimentoValido, valoresContribuinte } from '../regrasPessoa'
import { ativa, enderecoBrasileiro, moverEndereco, normalizarPrincipal, tipoEnderecoPadrao, ufsBrasil, type DadosFormularioPessoa, type Linha, type SituacaoPessoa } from '../formulario'

export type IdAba =
  | 'contato'
  | 'enderecos'
  | 'perfil-comercial'
  | 'redes-sociais'
  | 'responsaveis'
  | 'info-tributaria'
  | 'vendedores'
  | 'vinculos'
  | 'empresas'
  | 'complemento'
  | 'arquivos'

export function abasDoTipo(tipo: string): { id: IdAba; rotulo: string }[] {
  const t = tipo.toLowerCase()
  return [
    { id: 'contato' as const, rotulo: '📞 Contato', ver: true },
    { id: 'enderecos' as const, rotulo: '📍 Endereços', ver: true },
    { id: 'perfil-comercial' as const, rotulo: '🏷️ Perfil Comercial', ver: true },
    { id: 'redes-sociais' as const, rotulo: '🌐 Redes Sociais', ver: true },
    { id: 'responsaveis' as const, rotulo: '👥 Responsáveis', ver: t !== 'f' },
    { id: 'info-tributaria' as const, rotulo: '📋 Info. Tributária', ver: true },
    { id: 'vendedores' as const, rotulo: '🧑‍💼 Vendedores', ver: true },
    { id: 'vinculos' as const, rotulo: '🔗 Vínculos', ver: t === 'f' },
    { id: 'empresas' as const, rotulo: '🏢 Empresas', ver: t !== 'j' },
    { id: 'complemento' as const, rotulo: '🚗 Complemento', ver: true },
    { id: 'arquivos' as const, rotulo: '📎 Arquivos', ver: true },
  ]
    .filter((a) => a.ver)
    .map(({ id, rotulo }) => ({ id, rotulo }))
}

export interface ArquivoNovo {
  aberto: boolean
  descricao: string
  tipo: string
  arquivo: File | null
}
export const arquivoNovoVazio: ArquivoNovo = { aberto: false, descricao: '', tipo: '', arquivo: null }
export const arquivoPendente = (a: ArquivoNovo) => a.aberto && (!!a.arquivo || a.descricao.trim() !== '' || a.tipo !== '')

type Lista = 'telefones' | 'emails' | 'enderecos' | 'responsaveis' | 'redes_sociais' | 'vendedores' | 'vinculos' | 'empresas' | 'arquivos'

export interface PropsAbas {
  dados: DadosFormularioPessoa
  mudar: (f: (d: DadosFormularioPessoa) => DadosFormularioPessoa) => void
  marcas: Set<string>
  aba: IdAba
  setAba: (a: IdAba) => void
  listas: Record<string, ItemDaLista[]>
  criarOpcao: (tipo: TipoOpcao, lista: string, descricao: string) => Promise<string | number | null>
  paises: PaisDaLista[]
  opcoesDdi: Opcao[]
  modoParaguai: boolean
  codigoPais: string
  forcado: boolean
  situacao: SituacaoPessoa | null
  pedirRemocao: (tipo: string, confirmar: () => void) => void
  novoArquivo: ArquivoNovo
  setNovoArquivo: (a: ArquivoNovo) => void
}

const marcado = (m: boolean) => (m ? 'border-destructive ring-1 ring-destructive' : '')

function Campo({ rotulo, children, className }: { rotulo: string; children: ReactNode; className?: string }) {
  return (
    <div className={juntarClasses('flex min-w-0 flex-col gap-1.5', className)}>
      <Label className="truncate">{rotulo}</Label>
      {children}
    </div>
  )
}

function Cartao({ children, className, ...resto }: { children: ReactNode; className?: string } & React.HTMLAttributes<HTMLDivElement>) {
  return (
    <div className={juntarClasses('rounded-lg border bg-card p-3', className)} {...resto}>
      {children}
    </div>
  )
}

function Vazio({ texto }: { texto: string }) {
  return <p className="py-4 text-center text-sm text-muted-foreground">{texto}</p>
}

function Adicionar({ rotulo, onClick }: { rotulo: string; onClick: () => void }) {
  return (
    <Button type="button" variant="outline" size="sm" onClick={onClick} className="self-start">
      <Plus className="size-4" />
      {rotulo}
    </Button>
  )
}

function SelectSimples({ valor, opcoes, onChange, placeholder, disabled, className }: { valor: string; opcoes: [string, string][]; onChange: (v: string) => void; placeholder?: string; disabled?: boolean; className?: string }) {
  return (
    <Select value={valor || undefined} onValueChange={onChange} disabled={disabled}>
      <SelectTrigger className={className}>
        <SelectValue placeholder={placeholder} />
      </SelectTrigger>
      <SelectContent>
        {opcoes.map(([v, r]) => (
          <SelectItem key={v} value={v}>
            {r}
          </SelectItem>
        ))}
      </SelectContent>
    </Select>
  )
}

export function AbasPessoa(p: PropsAbas) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const { dados: d, mudar } = p
  const tipo = d.tipo_pessoa.toLowerCase()
  const brasilDoc = p.codigoPais === codigosPais.BRASIL

  const mudarLinha = (lista: Lista, i: number, campos: Linha) => mudar((x) => ({ ...x, [lista]: (x[lista] as Linha[]).map((l, j) => (j === i ? { ...l, ...campos } : l)) }))
  const acrescentar = (lista: Lista, linha: Linha) => mudar((x) => ({ ...x, [lista]: [...(x[lista] as Linha[]), linha] }))
  const remover = (lista: Lista, i: number, tipoRotulo: string, depois?: (l: Linha[]) => Linha[]) => {
    const linha = (d[lista] as Linha[])[i]
    const aplicar = () =>
      mudar((x) => {
        const atual = x[lista] as Linha[]
        const nova = linha.id !== undefined && linha.id !== null ? atual.map((l, j) => (j === i ? { ...l, ativo: false } : l)) : atual.filter((_, j) => j !== i)
        return { ...x, [lista]: depois ? depois(nova) : nova }
      })
    if (linha.id !== undefined && linha.id !== null) p.pedirRemocao(tipoRotulo, aplicar)
    else aplicar()
  }
  const BotaoRemover = ({ onClick }: { onClick: () => void }) => (
    <Button type="button" variant="ghost" size="icon" onClick={onClick} aria-label="Remover" title="Remover">
      <Trash2 className="size-4 text-destructive" />
    </Button>
  )
  // The number of a phone just added takes the focus, so typing it follows the button.
  const focarNovoTelefone = useRef(false)
  const telefones = d.telefones.length
  useEffect(() => {
    if (!focarNovoTelefone.current) return
    focarNovoTelefone.current = false
    const campos = document.querySelectorAll<HTMLInputElement>('[data-telefone] input[data-fone]')
    campos[campos.length - 1]?.focus()
  }, [telefones])
  const ativasCom = (lista: Lista) => (d[lista] as Linha[]).map((l, i) => ({ l, i })).filter(({ l }) => ativa(l))
  const lista = (nome: string) => p.listas[nome] ?? []
  const criar = (tipoOpcao: TipoOpcao, nome: string) => (texto: string) => p.criarOpcao(tipoOpcao, nome, texto)
  const opcoesPais: Opcao[] = p.paises.map((x) => ({ value: String(x.id), label: String(x.pais ?? ''), searchText: String(x.codigo_pais) }))

  return (
    <Tabs value={p.aba} onValueChange={(v) => p.setAba(v as IdAba)} className="flex flex-col gap-3">
      <TabsList className="flex h-auto flex-wrap justify-start">
        {abasDoTipo(tipo).map((a) => (
          <TabsTrigger key={a.id} value={a.id} data-aba={a.id}>
            {a.rotulo}
          </TabsTrigger>
        ))}
      </TabsList>

      <TabsContent value="contato" className="grid grid-cols-1 gap-4 lg:grid-cols-2">
        <div className="flex flex-col gap-2">
          <h3 className="font-medium">
            Telefones<span className="text-destructive"> *</span>
          </h3>
          {ativasCom('telefones').length === 0 && <Vazio texto={t('pessoas.nenhumTelefone')} />}
          {ativasCom('telefones').map(({ l, i }) => (
            <div key={i} className="flex items-center gap-2" data-telefone={i} title={p.opcoesDdi.find((o) => o.value === String(l.codigo_pais))?.description}>
              <div className="w-28 shrink-0">
                <SearchableSelect options={p.opcoesDdi} value={String(l.codigo_pais ?? '')} onValueChange={(v) => mudarLinha('telefones', i, { codigo_pais: v })} placeholder="DDI" searchPlaceholder="País ou código" />
              </div>
              <Input
                className={juntarClasses('w-44', marcado(p.marcas.has('fone-dup-' + i) || p.marcas.has('fone-inv-' + i)))}
                value={mascararTelefoneDigitado(String(l.fone ?? ''), String(l.codigo_pais ?? ''))}
                placeholder="(00) 00000-0000"
                inputMode="numeric"
                data-fone=""
                onChange={(e) => mudarLinha('telefones', i, { fone: somenteDigitos(e.target.value) })}
              />
              <UppercaseInput value={String(l.contato ?? '')} placeholder="Nome" onChange={(e) => mudarLinha('telefones', i, { contato: e.target.value })} />
              <BotaoRemover onClick={() => remover('telefones', i, 'telefone')} />
            </div>
          ))}
          <Adicionar
            rotulo="Adicionar telefone"
            onClick={() => {
              acrescentar('telefones', { fone: '', codigo_pais: '55', contato: '' })
              focarNovoTelefone.current = true
            }}
          />
        </div>
        <div className="flex flex-col gap-2">
          <h3 className="font-medium">E-mails</h3>
          {ativasCom('emails').length === 0 && <Vazio texto={t('pessoas.nenhumEmail')} />}
          {ativasCom('emails').map(({ l, i }) => (
            <Cartao key={i} className={juntarClasses('flex flex-col gap-2', marcado(p.marcas.has('email-dup-' + i)))}>
              <div className="flex items-center justify-between">
                <Button
                  type="button"
                  variant="ghost"
                  size="sm"
                  title={l.principal ? 'E-mail principal' : 'Definir como principal'}
                  onClick={() => mudar((x) => ({ ...x, emails: x.emails.map((e, j) => ({ ...e, principal: j === i })) }))}
                >
                  {l.principal ? '★ Principal' : '☆ Principal'}
                </Button>
                <BotaoRemover onClick={() => remover('emails', i, 'e-mail')} />
              </div>
              {/* the address gets the room a usual one needs; a longer one ends in an ellipsis and shows whole as the box's hint */}
              <div className="grid grid-cols-1 gap-2 sm:grid-cols-[minmax(0,1.4fr)_minmax(0,1.2fr)_minmax(0,0.8fr)]">
                <Campo rotulo="E-mail">
                  <Input value={String(l.email ?? '')} placeholder={ajustesPessoas.placeholderEmail} title={String(l.email ?? '')} className="text-ellipsis" data-campo="email" onChange={(e) => mudarLinha('emails', i, { email: e.target.value.toLowerCase() })} />
                </Campo>
                <Campo rotulo="Departamento">
                  <ListaSimplesComCriacao
                    items={lista('departamento')}
                    selected={(l.departamento_id as number | null) ?? null}
                    onChange={(id) => mudarLinha('emails', i, { departamento_id: id })}
                    onCreateItem={criar('departamento', 'departamento')}
                    placeholder="Departamento"
                    searchPlaceholder="Buscar departamento..."
                  />
                </Campo>
                <Campo rotulo="Contato">
                  <UppercaseInput value={String(l.contato ?? '')} onChange={(e) => mudarLinha('emails', i, { contato: e.target.value })} />
                </Campo>
              </div>
            </Cartao>
          ))}
          <Adicionar rotulo="Adicionar e-mail" onClick={() => acrescentar('emails', { email: '', departamento_id: null, contato: '', principal: false })} />
        </div>
      </TabsContent>

      <TabsContent value="enderecos" className="flex flex-col gap-3">
        <AbaEnderecos {...p} mudarLinha={mudarLinha} remover={remover} opcoesPais={opcoesPais} />
      </TabsContent>

      <TabsContent value="perfil-comercial" className="grid grid-cols-1 gap-4 md:grid-cols-3">
        <Campo rotulo="Segmentos">
          <ListaMultiplaComCriacao items={lista('pessoa_segmento')} selected={d.segmentos} onChange={(ids) => mudar((x) => ({ ...x, segmentos: ids }))} onCreateItem={criar('segmento', 'pessoa_segmento')} placeholder="Selecionar segmentos" searchPlaceholder="Buscar segmento..." />
        </Campo>
        <Campo rotulo="Região">
          <ListaSimplesComCriacao items={lista('pessoa_regiao')} selected={d.regiao || null} onChange={(id) => mudar((x) => ({ ...x, regiao: id === null ? '' : String(id) }))} onCreateItem={criar('regiao', 'pessoa_regiao')} placeholder="Selecionar região" searchPlaceholder="Buscar região..." />
        </Campo>
        <Campo rotulo="Classificação">
          <ListaMultiplaComCriacao items={lista('pessoa_carteira')} selected={d.classificacoes} onChange={(ids) => mudar((x) => ({ ...x, classificacoes: ids }))} placeholder="Selecionar classificações" searchPlaceholder="Buscar classificação..." />
        </Campo>
        <Campo rotulo="Cashback">
          <p className="text-sm">
            {d.programa_cashback ? 'Sim' : 'Não'}
            {d.programa_cashback && d.cashback_data ? ' desde ' + formatarData(d.cashback_data) : ''}
            {d.programa_cashback && p.situacao?.saldo_cashback !== undefined && p.situacao?.saldo_cashback !== null ? ' · saldo ' + moeda.formatCurrency(p.situacao.saldo_cashback as string) : ''}
          </p>
        </Campo>
        <Campo rotulo="Clube">
          <p className="text-sm">
            {d.participante_clube ? 'Sim' : 'Não'}
            {d.participante_clube && d.clube_data ? ' desde ' + formatarData(d.clube_data) : ''}
          </p>
        </Campo>
        <Campo rotulo="Condicional/Reserva" className="md:col-span-3">
          <Condicional condicional={p.situacao?.condicional ?? null} />
        </Campo>
      </TabsContent>

      <TabsContent value="redes-sociais" className="flex flex-col gap-2">
        {ativasCom('redes_sociais').map(({ l, i }) => {
          const midia = lista('redes_sociais').find((m) => String(m.id) === String(l.midia_id))?.descricao
          const perfil = enderecoDoPerfil(midia, String(l.link ?? ''))
          return (
            <Cartao key={i} className="grid grid-cols-[1fr_2fr_auto_auto] items-end gap-2">
              <Campo rotulo="Mídia">
                <ListaSimplesComCriacao items={lista('redes_sociais')} selected={(l.midia_id as number | null) ?? null} onChange={(id) => mudarLinha('redes_sociais', i, { midia_id: id })} onCreateItem={criar('redeSocial', 'redes_sociais')} placeholder="Selecionar mídia" searchPlaceholder="Buscar mídia..." />
              </Campo>
              <Campo rotulo="Link / Usuário">
                <Input value={String(l.link ?? '')} onChange={(e) => mudarLinha('redes_sociais', i, { link: e.target.value.toLowerCase() })} />
              </Campo>
              {perfil ? (
                <Button type="button" variant="outline" size="icon" title="Visitar perfil" onClick={() => void abrirEndereco(perfil)}>
                  <ExternalLink className="size-4" />
                </Button>
              ) : (
                <span />
              )}
              <BotaoRemover onClick={() => remover('redes_sociais', i, 'rede social')} />
            </Cartao>
          )
        })}
        <Adicionar rotulo="Adicionar rede social" onClick={() => acrescentar('redes_sociais', { midia_id: null, link: '' })} />
      </TabsContent>

      <TabsContent value="responsaveis" className="flex flex-col gap-2">
        {ativasCom('responsaveis').map(({ l, i }) => (
          <Cartao key={i} className="grid grid-cols-1 items-end gap-2 md:grid-cols-[2fr_1fr_1fr_1.5fr_auto]">
            <Campo rotulo="Nome *">
              <UppercaseInput value={String(l.nome ?? '')} placeholder="Nome do responsável" onChange={(e) => mudarLinha('responsaveis', i, { nome: e.target.value })} />
            </Campo>
            <Campo rotulo="CPF">
              <Input value={String(l.cpf ?? '')} onChange={(e) => mudarLinha('responsaveis', i, { cpf: e.target.value })} />
            </Campo>
            <Campo rotulo="Nascimento">
              <CampoData value={String(l.nascimento ?? '')} onChange={(v) => mudarLinha('responsaveis', i, { nascimento: v })} />
            </Campo>
            <Campo rotulo="Cargo">
              <ListaSimplesComCriacao items={lista('cargo')} selected={(l.cargo_id as number | null) ?? null} onChange={(id) => mudarLinha('responsaveis', i, { cargo_id: id })} onCreateItem={criar('cargo', 'cargo')} placeholder="Cargo" searchPlaceholder="Buscar cargo..." />
            </Campo>
            <BotaoRemover onClick={() => remover('responsaveis', i, 'responsável')} />
          </Cartao>
        ))}
        <Adicionar rotulo=" Adicionar responsável" onClick={() => acrescentar('responsaveis', { nome: '', cpf: '', nascimento: '', cargo_id: null })} />
      </TabsContent>

      <TabsContent value="info-tributaria" className="flex flex-col gap-4">
        <Campo rotulo="Contribuinte de ICMS" className="max-w-xs">
          <SelectSimples
            valor={p.forcado ? valoresContribuinte.NAO : String(d.dados_brasil.contribuinteIcms ?? '')}
            opcoes={[
              [valoresContribuinte.SIM, 'Contribuinte'],
              [valoresContribuinte.NAO, 'Não contribuinte'],
            ]}
            placeholder="Selecionar"
            disabled={p.forcado}
            onChange={(v) => mudar((x) => ({ ...x, dados_brasil: { ...x.dados_brasil, contribuinteIcms: v } }))}
          />
        </Campo>
        {brasilDoc && (
          <div className="flex flex-col gap-2">
            <Label>Este cliente pode ser</Label>
            <div className="flex flex-wrap gap-6">
              {(
                [
                  ['consumidorFinal', 'Consumidor final'],
                  ['revenda', 'Revenda'],
                  ['industrializacao', 'Industrialização'],
                ] as const
              ).map(([chave, rotulo]) => (
                <label key={chave} className="flex items-center gap-2 text-sm">
                  <Switch checked={d.dados_brasil[chave] === true} onCheckedChange={(v) => mudar((x) => ({ ...x, dados_brasil: { ...x.dados_brasil, [chave]: v } }))} />
                  {rotulo}
                </label>
              ))}
            </div>
          </div>
        )}
        {brasilDoc && tipo === 'f' && <ProdutorRural {...p} />}
      </TabsContent>

      <TabsContent value="vendedores" className="flex flex-col gap-2">
        <AbaVendedores {...p} remover={remover} />
      </TabsContent>

      <TabsContent value="vinculos" className="flex flex-col gap-2">
        {ativasCom('vinculos').map(({ l, i }) => (
          <Cartao key={i} className="grid grid-cols-1 items-end gap-2 md:grid-cols-[2fr_1fr_1fr_auto]">
            <Campo rotulo="Nome *">
              <UppercaseInput value={String(l.nome ?? '')} onChange={(e) => mudarLinha('vinculos', i, { nome: e.target.value })} />
            </Campo>
            <Campo rotulo="CPF">
              <Input value={mascararDocumentoDigitado(String(l.cpf ?? ''))} placeholder="000.000.000-00" inputMode="numeric" onChange={(e) => mudarLinha('vinculos', i, { cpf: somenteDigitos(e.target.value).slice(0, 11) })} />
            </Campo>
            <Campo rotulo="Tipo *">
              <SelectSimples
                valor={String(l.tipo ?? '')}
                placeholder="Selecione"
                opcoes={[
                  ['mae', 'Mãe'],
                  ['pai', 'Pai'],
                  ['filho', 'Filho(a)'],
                  ['conjuge', 'Cônjuge'],
                  ['irmao', 'Irmão(ã)'],
                  ['outro', 'Outro'],
                ]}
                onChange={(v) => mudarLinha('vinculos', i, { tipo: v })}
              />
            </Campo>
            <BotaoRemover onClick={() => remover('vinculos', i, 'vínculo')} />
          </Cartao>
        ))}
        <Adicionar rotulo=" Adicionar vínculo" onClick={() => acrescentar('vinculos', { nome: '', cpf: '', tipo: '' })} />
      </TabsContent>

      <TabsContent value="empresas" className="flex flex-col gap-2">
        {ativasCom('empresas').map(({ l, i }) => (
          <Cartao key={i} className="grid grid-cols-2 items-end gap-2 md:grid-cols-[2fr_1.3fr_0.8fr_1fr_1fr_1fr_auto]">
            <Campo rotulo="Razão Social *">
              <UppercaseInput value={String(l.razao ?? '')} onChange={(e) => mudarLinha('empresas', i, { razao: e.target.value })} />
            </Campo>
            <Campo rotulo="CNPJ">
              <Input value={mascararDocumentoDigitado(String(l.cnpj ?? ''))} placeholder="00.000.000/0000-00" inputMode="numeric" onChange={(e) => mudarLinha('empresas', i, { cnpj: somenteDigitos(e.target.value).slice(0, 14) })} />
            </Campo>
            <Campo rotulo="Participação">
              <div className="flex items-center gap-1">
                <Input value={String(l.participacao ?? '')} onChange={(e) => mudarLinha('empresas', i, { participacao: e.target.value.replace(/[^0-9.,]/g, '') })} />
                <span className="text-sm text-muted-foreground">%</span>
              </div>
            </Campo>
            <Campo rotulo="Capital Social">
              <CurrencyInputTotal data-campo="capitalSocial" value={textoOuNulo(l.capital_social)} onChange={(v) => mudarLinha('empresas', i, { capital_social: v === null ? '' : String(v) })} />
            </Campo>
            <Campo rotulo="Data Abertura">
              <CampoData value={String(l.data_abertura ?? '')} onChange={(v) => mudarLinha('empresas', i, { data_abertura: v })} />
            </Campo>
            <Campo rotulo="Situação">
              <UppercaseInput value={String(l.situacao ?? '')} onChange={(e) => mudarLinha('empresas', i, { situacao: e.target.value })} />
            </Campo>
            <BotaoRemover onClick={() => remover('empresas', i, 'empresa')} />
          </Cartao>
        ))}
        <Adicionar rotulo=" Adicionar empresa" onClick={() => acrescentar('empresas', { razao: '', cnpj: '', participacao: '', capital_social: '', data_abertura: '', situacao: '' })} />
      </TabsContent>

      <TabsContent value="complemento" className="grid grid-cols-2 gap-4 md:grid-cols-4">
        <Campo rotulo="Placa do Veículo">
          <UppercaseInput value={d.placa_veiculo} placeholder="ABC1D23" onChange={(e) => mudar((x) => ({ ...x, placa_veiculo: e.target.value.toUpperCase().replace(/[^A-Z0-9]/g, '').slice(0, 7) }))} />
        </Campo>
        <Campo rotulo="UF do Veículo">
          <SelectSimples valor={d.uf_veiculo} opcoes={ufsBrasil.map((u) => [u, u])} onChange={(v) => mudar((x) => ({ ...x, uf_veiculo: v }))} />
        </Campo>
        <Campo rotulo="Comissão sobre Serviços">
          <Input type="number" step={0.01} min={0} max={100} value={d.comissao_servico} onChange={(e) => mudar((x) => ({ ...x, comissao_servico: e.target.value }))} />
        </Campo>
        <Campo rotulo="Comissão sobre Vendas">
          <Input type="number" step={0.01} min={0} max={100} value={d.comissao_venda} onChange={(e) => mudar((x) => ({ ...x, comissao_venda: e.target.value }))} />
        </Campo>
        <Campo rotulo="Cód. Interno O.S">
          <label className="flex items-center gap-2 text-sm">
            <Switch checked={d.preencher_codigo_interno_os} onCheckedChange={(v) => mudar((x) => ({ ...x, preencher_codigo_interno_os: v }))} />
            {d.preencher_codigo_interno_os ? 'Sim' : 'Não'}
          </label>
        </Campo>
        <Campo rotulo="Identificação Chave">
          <UppercaseInput value={d.identificacao_chave} onChange={(e) => mudar((x) => ({ ...x, identificacao_chave: e.target.value }))} />
        </Campo>
        <Campo rotulo="Emissão de Notas">
          <label className="flex items-center gap-2 text-sm">
            <Switch checked={d.emissao_notas_obrigatorio} onCheckedChange={(v) => mudar((x) => ({ ...x, emissao_notas_obrigatorio: v }))} />
            {d.emissao_notas_obrigatorio ? 'Obrigatório' : 'Não obrigatório'}
          </label>
        </Campo>
        <Campo rotulo="Dias Máx. Emissão NF">
          <Input type="number" min={0} value={d.dias_maximo_emissao_nf} onChange={(e) => mudar((x) => ({ ...x, dias_maximo_emissao_nf: e.target.value }))} />
        </Campo>
      </TabsContent>

      <TabsContent value="arquivos" className="flex flex-col gap-2">
        <AbaArquivos {...p} remover={remover} mudarLinha={mudarLinha} />
      </TabsContent>
    </Tabs>
  )
}

function Condicional({ condicional }: { condicional: Record<string, unknown> | null }) {
  const moeda = useCurrency()
  const { t } = useTraducao()
  const [manual, setManual] = useState(false)
  if (!condicional) return <p className="text-sm">—</p>
  if (condicional.existe === false) return <p className="text-sm">{t('pessoas.semLiberacaoCondicional')}</p>
  const linha = (rotulo: string, permite: unknown, prazo: unknown, limite: unknown) => (
    <tr className="border-b">
      <td className="px-2 py-1">{rotulo}</td>
      <td className="px-2 py-1">{permite ? 'Permitida' : 'Bloqueada'}</td>
      <td className="px-2 py-1">{prazo !== null && prazo !== undefined && prazo !== '' ? `${prazo} dias` : '—'}</td>
      <td className="px-2 py-1">{limite !== null && limite !== undefined && limite !== '' ? moeda.formatCurrency(limite as string) : 'limite não informado'}</td>
    </tr>
  )
  const score = condicional.score_atual === null || condicional.score_atual === undefined ? null : Number(condicional.score_atual)
  return (
    <div className="flex flex-col gap-2 text-sm">
      <table className="w-full max-w-xl text-left">
        <thead>
          <tr className="border-b text-muted-foreground">
            <th className="px-2 py-1" />
            <th className="px-2 py-1 font-medium">Situação</th>
            <th className="px-2 py-1 font-medium">Prazo</th>
            <th className="px-2 py-1 font-medium">Limite</th>
          </tr>
        </thead>
        <tbody>
          {linha('Condicional', condicional.permite_condicional, condicional.prazo_condicional_dias, condicional.limite_condicional_valor)}
          {linha('Reserva', condicional.permite_reserva, condicional.prazo_reserva_dias, condicional.limite_reserva_valor)}
        </tbody>
      </table>
      <p className="text-muted-foreground">
        {[condicional.datacriacao ? 'liberado desde ' + formatarData(condicional.datacriacao as string) : '', score !== null ? `Score ${score}${condicional.classificacao ? ' ' + String(condicional.classificacao) : ''}` : '']
          .filter(Boolean)
          .map((parte) => parte + ' · ')
          .join('')}
        <button type="button" className="text-primary underline-offset-4 hover:underline" onClick={() => setManual(true)}>
          manual de regras
        </button>
      </p>
      <RegrasCondicionalDialog open={manual} onOpenChange={setManual} scoreAtual={score} />
    </div>
  )
}

function ProdutorRural({ dados: d, mudar, marcas }: PropsAbas) {
  const ie = useRef<HTMLInputElement>(null)
  const ligado = d.dados_brasil.produtor_rural === true
  return (
    <div className="flex max-w-md flex-col gap-1.5">
      <Label>{'Produtor Rural' + (ligado ? ' · Inscrição Estadual *' : '')}</Label>
      <div className="flex items-center gap-3">
        <Switch
          checked={ligado}
          onCheckedChange={(v) => {
            mudar((x) => ({ ...x, dados_brasil: { ...x.dados_brasil, produtor_rural: v, ...(v ? {} : { insc_estadual: null }) } }))
            if (v) setTimeout(() => ie.current?.focus(), 0)
          }}
        />
        <Input
          ref={ie}
          disabled={!ligado}
          placeholder={ligado ? 'Inscrição Estadual' : 'Não'}
          className={marcado(marcas.has('produtor_sem_ie') || marcas.has('insc_isento'))}
          value={String(d.dados_brasil.insc_estadual ?? '')}
          onChange={(e) => mudar((x) => ({ ...x, dados_brasil: { ...x.dados_brasil, insc_estadual: e.target.value } }))}
        />
      </div>
    </div>
  )
}

type PropsLinhas = PropsAbas & {
  mudarLinha: (lista: Lista, i: number, campos: Linha) => void
  remover: (lista: Lista, i: number, tipo: string, depois?: (l: Linha[]) => Linha[]) => void
}

function AbaEnderecos(p: PropsLinhas & { opcoesPais: Opcao[] }) {
  const { dados: d, mudar, paises } = p
  const [arrastado, setArrastado] = useState<number | null>(null)
  const [alvo, setAlvo] = useState<number | null>(null)
  const nomeDoPais = (id: unknown) => String(paises.find((x) => String(x.id) === String(id))?.pais ?? '')
  const idDoPaisDaLinha = (l: Linha) => (l.pais_id !== null && l.pais_id !== undefined && l.pais_id !== '' ? String(l.pais_id) : String(paises.find((x) => String(x.pais ?? '').toUpperCase() === String(l.pais ?? '').toUpperCase())?.id ?? ''))
  const linhas = d.enderecos.map((l, i) => ({ l, i })).filter(({ l }) => ativa(l))
  const adicionar = () =>
    mudar((x) => ({
      ...x,
      enderecos: normalizarPrincipal([
        ...x.enderecos,
        { cep: '', endereco: '', numero: '', complemento: '', bairro: '', cidade: '', uf: '', ibge: '', tipo: tipoEnderecoPadrao(x.tipo_pessoa), pais_id: x.pais_id, pais: nomeDoPais(x.pais_id) || null, dados: null },
      ]),
    }))
  const mover = (de: number, para: number) => mudar((x) => ({ ...x, enderecos: moverEndereco(x.enderecos, de, para) }))

  return (
    <>
      {linhas.length === 0 && <Vazio texto="Nenhum endereço" />}
      {linhas.map(({ l, i }) => {
        const brasil = enderecoBrasileiro(l, paises)
        const paraguai = !brasil && paisEhParaguai(nomeDoPais(l.pais_id) || String(l.pais ?? ''))
        const estabelecimento = String(l.py_estabelecimento ?? '')
        return (
          <Cartao
            key={i}
            draggable
            data-endereco={i}
            data-principal={l.principal ? '' : undefined}
            onDragStart={(e) => {
              setArrastado(i)
              e.dataTransfer.effectAllowed = 'move'
              e.dataTransfer.setData('text/plain', String(i))
            }}
            onDragEnd={() => {
              setArrastado(null)
              setAlvo(null)
            }}
            onDragOver={(e) => {
              e.preventDefault()
              if (alvo !== i) setAlvo(i)
            }}
            onDrop={(e) => {
              e.preventDefault()
              const de = arrastado ?? Number(e.dataTransfer.getData('text/plain'))
              setArrastado(null)
              setAlvo(null)
              if (Number.isFinite(de)) mover(de, i)
            }}
            className={juntarClasses('flex flex-col gap-3', l.principal === true && 'border-primary', arrastado === i && 'opacity-50', alvo === i && arrastado !== i && 'ring-2 ring-primary', marcado(p.marcas.has('end-dup-' + i)))}
          >
            <div className="flex items-center gap-2">
              <GripVertical className="size-4 cursor-grab text-muted-foreground" aria-hidden="true" data-alca-arrasto="" />
              <Button
                type="button"
                variant="ghost"
                size="sm"
                disabled={l.principal === true}
                title={l.principal ? 'Endereço principal' : 'Tornar principal'}
                onClick={() => mover(i, d.enderecos.findIndex((e) => ativa(e)))}
              >
                {l.principal ? '★ Principal' : '☆ Principal'}
              </Button>
              <div className="ml-auto">
                <Button type="button" variant="ghost" size="icon" aria-label="Remover" title="Remover" onClick={() => p.remover('enderecos', i, 'endereço', normalizarPrincipal)}>
                  <Trash2 className="size-4 text-destructive" />
                </Button>
              </div>
            </div>
            <div className="grid grid-cols-2 gap-2 md:grid-cols-6">
              {p.modoParaguai && p.codigoPais === codigosPais.PARAGUAI && p.dados.tipo_pessoa === 'j' && (
                <Campo rotulo="Estabelecimento">
                  <UppercaseInput
                    value={estabelecimento}
                    placeholder="001-MATRIZ"
                    className={estabelecimento && !ehEstabelecimentoValido(estabelecimento) ? 'text-destructive' : ''}
                    onChange={(e) => p.mudarLinha('enderecos', i, { py_estabelecimento: e.target.value })}
                    onBlur={(e) => p.mudarLinha('enderecos', i, { py_estabelecimento: normalizarEstabelecimento(e.target.value) })}
                  />
                </Campo>
              )}
              <Campo rotulo="País *" className="md:col-span-2">
                <SearchableSelect
                  options={p.opcoesPais}
                  value={idDoPaisDaLinha(l)}
                  onValueChange={(v) => {
                    const pais = paises.find((x) => String(x.id) === v)
                    const ehBrasil = String(pais?.codigo_pais) === codigosPais.BRASIL
                    const ehParaguai = String(pais?.codigo_pais) === codigosPais.PARAGUAI
                    p.mudarLinha('enderecos', i, {
                      pais_id: pais ? Number(pais.id) : null,
                      pais: pais?.pais ?? null,
                      ...(ehBrasil ? {} : { cep: '', ibge: '' }),
                      ...(ehParaguai ? {} : { dados: null }),
                    })
                  }}
                  placeholder="País"
                />
              </Campo>
              <Campo rotulo="Tipo">
                <SelectSimples
                  valor={String(l.tipo ?? '')}
                  opcoes={[
                    ['residencial', 'Residencial'],
                    ['comercial', 'Comercial'],
                    ['entrega', 'Entrega'],
                    ['cobranca', 'Cobrança'],
                    ['outro', 'Outro'],
                  ]}
                  onChange={(v) => p.mudarLinha('enderecos', i, { tipo: v })}
                />
              </Campo>
              {brasil && (
                <div className="md:col-span-2">
                  <CampoCep
                    value={String(l.cep ?? '')}
                    onChange={(v) => p.mudarLinha('enderecos', i, { cep: v })}
                    onResult={(r) => p.mudarLinha('enderecos', i, Object.fromEntries(Object.entries(r).filter(([, v]) => v !== '')))}
                  />
                </div>
              )}
              <Campo rotulo="Endereço *" className="col-span-2 md:col-span-3">
                <UppercaseInput value={String(l.endereco ?? '')} onChange={(e) => p.mudarLinha('enderecos', i, { endereco: e.target.value })} data-campo-endereco="" />
              </Campo>
              <Campo rotulo="Número">
                <Input value={String(l.numero ?? '')} onChange={(e) => p.mudarLinha('enderecos', i, { numero: e.target.value })} />
              </Campo>
              <Campo rotulo="Complemento">
                <UppercaseInput value={String(l.complemento ?? '')} onChange={(e) => p.mudarLinha('enderecos', i, { complemento: e.target.value })} />
              </Campo>
              <Campo rotulo="Bairro">
                <UppercaseInput value={String(l.bairro ?? '')} onChange={(e) => p.mudarLinha('enderecos', i, { bairro: e.target.value })} />
              </Campo>
              {paraguai && (
                <div className="col-span-2 grid grid-cols-1 gap-2 md:col-span-6 md:grid-cols-[1fr_2fr]">
                  <SeletorDepartamento obrigatorio valor={l.dados} onChange={(v, e) => p.mudarLinha('enderecos', i, { dados: v, uf: e.uf, cidade: e.cidade })} />
                  <SeletorDistritoLocalidade obrigatorio valor={l.dados} onChange={(v, e) => p.mudarLinha('enderecos', i, { dados: v, uf: e.uf, cidade: e.cidade })} />
                </div>
              )}
              {brasil && (
                <>
                  <Campo rotulo="Cidade *" className="md:col-span-2">
                    <UppercaseInput value={String(l.cidade ?? '')} onChange={(e) => p.mudarLinha('enderecos', i, { cidade: e.target.value })} />
                  </Campo>
                  <Campo rotulo="UF">
                    <SearchableSelect options={ufsBrasil.map((u) => ({ value: u, label: u }))} value={String(l.uf ?? '')} onValueChange={(v) => p.mudarLinha('enderecos', i, { uf: v })} />
                  </Campo>
                  <Campo rotulo="IBGE *">
                    <Input value={String(l.ibge ?? '')} onChange={(e) => p.mudarLinha('enderecos', i, { ibge: e.target.value })} />
                  </Campo>
                </>
              )}
              {!brasil && !paraguai && (
                <>
                  <Campo rotulo="Cidade *" className="md:col-span-2">
                    <UppercaseInput value={String(l.cidade ?? '')} onChange={(e) => p.mudarLinha('enderecos', i, { cidade: e.target.value })} />
                  </Campo>
                  <Campo rotulo="Estado / Província" className="md:col-span-2">
                    <UppercaseInput value={String(l.uf ?? '')} onChange={(e) => p.mudarLinha('enderecos', i, { uf: e.target.value })} />
                  </Campo>
                </>
              )}
            </div>
          </Cartao>
        )
      })}
      <Adicionar rotulo="Adicionar endereço" onClick={adicionar} />
    </>
  )
}

function AbaVendedores(p: PropsAbas & { remover: PropsLinhas['remover'] }) {
  const [aberto, setAberto] = useState(false)
  const vendedores = (p.listas.vendedores ?? []) as unknown as { id: number; nome?: string; descricao?: string }[]
  const nomeDe = (v: { nome?: string; descricao?: string }) => v.nome ?? v.descricao ?? ''
  const ativos = p.dados.vendedores.map((l, i) => ({ l, i })).filter(({ l }) => ativa(l))
  const livres = vendedores.filter((v) => !ativos.some(({ l }) => String(l.vendedor_id) === String(v.id)))
  return (
    <>
      {ativos.map(({ l, i }) => {
        const doCadastro = vendedores.find((v) => String(v.id) === String(l.vendedor_id))
        return (
          <div key={i} className="flex items-center gap-2 rounded-md border px-3 py-1.5 text-sm">
            <span className="flex-1 truncate">{String(l.n_vendedor ?? '') || (doCadastro ? nomeDe(doCadastro) : '') || '#' + String(l.vendedor_id)}</span>
            <Button type="button" variant="ghost" size="icon" aria-label="Remover" title="Remover" onClick={() => p.remover('vendedores', i, 'vendedor')}>
              <Trash2 className="size-4 text-destructive" />
            </Button>
          </div>
        )
      })}
      {!(livres.length === 0 && ativos.length > 0) && (
        <Popover open={aberto} onOpenChange={setAberto}>
          <PopoverTrigger asChild>
            <Button type="button" variant="outline" size="sm" className="self-start">
              <Plus className="size-4" /> Adicionar vendedor
            </Button>
          </PopoverTrigger>
          <PopoverContent className="w-64 p-1">
            {livres.length === 0 && <p className="p-2 text-sm text-muted-foreground">Nenhum vendedor disponível</p>}
            {livres.map((v) => (
              <button
                key={v.id}
                type="button"
                className="block w-full rounded-sm px-2 py-1.5 text-left text-sm hover:bg-accent focus:bg-accent focus:outline-none"
                onClick={() => {
                  p.mudar((x) => ({ ...x, vendedores: [...x.vendedores, { vendedor_id: v.id, n_vendedor: nomeDe(v), ativo: true }] }))
                  setAberto(false)
                }}
              >
                {nomeDe(v)}
              </button>
            ))}
          </PopoverContent>
        </Popover>
      )}
    </>
  )
}

const ICONES = { pdf: FileText, imagem: FileImage, documento: FileText, planilha: FileSpreadsheet, compactado: FileArchive, outro: IconeArquivo }

function AbaArquivos(p: PropsLinhas) {
  const [enviando, setEnviando] = useState(false)
  const escolher = useRef<HTMLInputElement>(null)
  const tipos = p.listas.tipo_arquivo ?? []
  const ativos = p.dados.arquivos.map((l, i) => ({ l, i })).filter(({ l }) => ativa(l))
  const n = p.novoArquivo
  const pode = !!n.arquivo && n.descricao.trim() !== '' && n.tipo !== '' && !enviando

  const enviar = async () => {
    if (!pode || !n.arquivo) return
    setEnviando(true)
    try {
      const form = new FormData()
      form.append('file', n.arquivo)
      const r = await anexo.upload<Record<string, unknown>>(form, { bucketaws: ajustesPessoas.bucketDocumentos, 'file-name': n.arquivo.name })
      const arquivoId = idDoArquivo(r)
      if (arquivoId === null) throw new Error('Não foi possível obter o ID do arquivo enviado')
      const tipo = tipos.find((x) => String(x.id) === n.tipo)
      const nome = n.arquivo.name
      p.mudar((x) => ({
        ...x,
        arquivos: [
          ...x.arquivos,
          {
            id: null,
            arquivo_id: arquivoId,
            tipo_arquivo_id: tipo ? tipo.id : n.tipo,
            descricao: n.descricao.trim(),
            url: String(r?.url ?? ''),
            ativo: true,
            n_tipo_arquivo: tipo?.descricao ?? '',
            extensao: nome.includes('.') ? nome.slice(nome.lastIndexOf('.') + 1).toLowerCase() : '',
          },
        ],
      }))
      toast.success('Arquivo adicionado! Salve para confirmar.')
      p.setNovoArquivo({ ...n, aberto: false, descricao: '', tipo: '', arquivo: null })
    } catch (e) {
      toast.error((e instanceof Error && e.message) || 'Erro ao enviar arquivo')
    } finally {
      setEnviando(false)
    }
  }

  return (
    <>
      {ativos.length === 0 && !n.aberto && (
        <div className="py-4 text-center text-sm text-muted-foreground">
          <p className="font-medium">Nenhum arquivo</p>
          <p>Ainda não há arquivos anexados a esta pessoa</p>
        </div>
      )}
      {ativos.map(({ l, i }) => {
        const Icone = ICONES[tipoDoArquivo(l.extensao as string, l.n_arquivo as string, l.url as string)]
        const url = String(l.url ?? '')
        return (
          <div key={i} className="flex items-center gap-2 rounded-md border px-3 py-1.5" data-arquivo={i}>
            <Icone className="size-5 shrink-0 text-muted-foreground" />
            <Input className="flex-1" value={String(l.descricao ?? '')} placeholder="Descrição do arquivo" onChange={(e) => p.mudarLinha('arquivos', i, { descricao: e.target.value })} />
            <div className="w-48">
              <SelectSimples
                valor={l.tipo_arquivo_id === null || l.tipo_arquivo_id === undefined ? '' : String(l.tipo_arquivo_id)}
                placeholder="Tipo de arquivo"
                opcoes={tipos.map((x) => [String(x.id), x.descricao])}
                onChange={(v) => p.mudarLinha('arquivos', i, { tipo_arquivo_id: Number(v), n_tipo_arquivo: tipos.find((x) => String(x.id) === v)?.descricao ?? '' })}
              />
            </div>
            <Button type="button" variant="outline" size="sm" disabled={!url} onClick={() => void abrirEndereco(url)}>
              {url ? ' Baixar' : ' —'}
            </Button>
            <Button type="button" variant="ghost" size="icon" aria-label="Remover" title="Remover" onClick={() => p.remover('arquivos', i, 'arquivo')}>
              <Trash2 className="size-4 text-destructive" />
            </Button>
          </div>
        )
      })}
      {n.aberto ? (
        <Cartao className="flex flex-col gap-3">
          <h3 className="font-medium">Novo Arquivo</h3>
          <div className="grid grid-cols-1 gap-2 md:grid-cols-3">
            <Campo rotulo="Descrição *">
              <Input value={n.descricao} placeholder="Descrição do arquivo" onChange={(e) => p.setNovoArquivo({ ...n, descricao: e.target.value })} />
            </Campo>
            <Campo rotulo="Tipo de Arquivo *">
              <SelectSimples valor={n.tipo} placeholder="Selecionar tipo" opcoes={tipos.map((x) => [String(x.id), x.descricao])} onChange={(v) => p.setNovoArquivo({ ...n, tipo: v })} />
            </Campo>
            <Campo rotulo="Arquivo *">
              <input ref={escolher} type="file" className="hidden" data-arquivo-novo="" onChange={(e) => p.setNovoArquivo({ ...n, arquivo: e.target.files?.[0] ?? null })} />
              <Button type="button" variant="outline" onClick={() => escolher.current?.click()} className="justify-start truncate">
                {n.arquivo?.name ?? 'Selecionar arquivo'}
              </Button>
            </Campo>
          </div>
          <div className="flex gap-2">
            <Button type="button" disabled={!pode} onClick={() => void enviar()}>
              {enviando && <Loader2 className="size-4 animate-spin" />}
              Enviar
            </Button>
            <Button type="button" variant="outline" onClick={() => p.setNovoArquivo({ aberto: false, descricao: '', tipo: '', arquivo: null })}>
              Cancelar
            </Button>
          </div>
        </Cartao>
      ) : (
        <Adicionar rotulo=" Adicionar arquivo" onClick={() => p.setNovoArquivo({ ...n, aberto: true })} />
      )}
    </>
  )
}
