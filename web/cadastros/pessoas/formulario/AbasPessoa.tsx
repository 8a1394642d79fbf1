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

// The tabs a person of this type has, each with the key of its name under `abasPessoa.abas`.
export function abasDoTipo(tipo: string): { id: IdAba; chave: string }[] {
  const t = tipo.toLowerCase()
  return [
    { id: 'contato' as const, chave: 'contato', ver: true },
    { id: 'enderecos' as const, chave: 'enderecos', ver: true },
    { id: 'perfil-comercial' as const, chave: 'perfilComercial', ver: true },
    { id: 'redes-sociais' as const, chave: 'redesSociais', ver: true },
    { id: 'responsaveis' as const, chave: 'responsaveis', ver: t !== 'f' },
    { id: 'info-tributaria' as const, chave: 'infoTributaria', ver: true },
    { id: 'vendedores' as const, chave: 'vendedores', ver: true },
    { id: 'vinculos' as const, chave: 'vinculos', ver: t === 'f' },
    { id: 'empresas' as const, chave: 'empresas', ver: t !== 'j' },
    { id: 'complemento' as const, chave: 'complemento', ver: true },
    { id: 'arquivos' as const, chave: 'arquivos', ver: true },
  ]
    .filter((a) => a.ver)
    .map(({ id, chave }) => ({ id, chave }))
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
    <Button type="button" variant="ghost" size="icon" onClick={onClick} aria-label={t('abasPessoa.comum.remover')} title={t('abasPessoa.comum.remover')}>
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
            {t('abasPessoa.abas.' + a.chave)}
          </TabsTrigger>
        ))}
      </TabsList>

      <TabsContent value="contato" className="grid grid-cols-1 gap-4 lg:grid-cols-2">
        <div className="flex flex-col gap-2">
          <h3 className="font-medium">
            {t('abasPessoa.contato.telefones')}<span className="text-destructive"> *</span>
          </h3>
          {ativasCom('telefones').length === 0 && <Vazio texto={t('pessoas.nenhumTelefone')} />}
          {ativasCom('telefones').map(({ l, i }) => (
            <div key={i} className="flex items-center gap-2" data-telefone={i} title={p.opcoesDdi.find((o) => o.value === String(l.codigo_pais))?.description}>
              <div className="w-28 shrink-0">
                <SearchableSelect options={p.opcoesDdi} value={String(l.codigo_pais ?? '')} onValueChange={(v) => mudarLinha('telefones', i, { codigo_pais: v })} placeholder={t('abasPessoa.contato.ddi')} searchPlaceholder={t('abasPessoa.contato.ddiBusca')} />
              </div>
              <Input
                className={juntarClasses('w-44', marcado(p.marcas.has('fone-dup-' + i) || p.marcas.has('fone-inv-' + i)))}
                value={mascararTelefoneDigitado(String(l.fone ?? ''), String(l.codigo_pais ?? ''))}
                placeholder="(00) 00000-0000"
                inputMode="numeric"
                data-fone=""
                onChange={(e) => mudarLinha('telefones', i, { fone: somenteDigitos(e.target.value) })}
              />
              <UppercaseInput value={String(l.contato ?? '')} placeholder={t('abasPessoa.contato.nome')} onChange={(e) => mudarLinha('telefones', i, { contato: e.target.value })} />
              <BotaoRemover onClick={() => remover('telefones', i, t('abasPessoa.linha.telefone'))} />
            </div>
          ))}
          <Adicionar
            rotulo={t('abasPessoa.contato.adicionarTelefone')}
            onClick={() => {
              acrescentar('telefones', { fone: '', codigo_pais: '55', contato: '' })
              focarNovoTelefone.current = true
            }}
          />
        </div>
        <div className="flex flex-col gap-2">
          <h3 className="font-medium">{t('abasPessoa.contato.emails')}</h3>
          {ativasCom('emails').length === 0 && <Vazio texto={t('pessoas.nenhumEmail')} />}
          {ativasCom('emails').map(({ l, i }) => (
            <Cartao key={i} className={juntarClasses('flex flex-col gap-2', marcado(p.marcas.has('email-dup-' + i)))}>
              <div className="flex items-center justify-between">
                <Button
                  type="button"
                  variant="ghost"
                  size="sm"
                  title={l.principal ? t('abasPessoa.contato.emailPrincipal') : t('abasPessoa.contato.definirPrincipal')}
                  onClick={() => mudar((x) => ({ ...x, emails: x.emails.map((e, j) => ({ ...e, principal: j === i })) }))}
                >
                  {l.principal ? t('abasPessoa.comum.principal') : t('abasPessoa.comum.tornarPrincipal')}
                </Button>
                <BotaoRemover onClick={() => remover('emails', i, t('abasPessoa.linha.email'))} />
              </div>
              {/* the address gets the room a usual one needs; a longer one ends in an ellipsis and shows whole as the box's hint */}
              <div className="grid grid-cols-1 gap-2 sm:grid-cols-[minmax(0,1.4fr)_minmax(0,1.2fr)_minmax(0,0.8fr)]">
                <Campo rotulo={t('abasPessoa.contato.email')}>
                  <Input value={String(l.email ?? '')} placeholder={ajustesPessoas.placeholderEmail} title={String(l.email ?? '')} className="text-ellipsis" data-campo="email" onChange={(e) => mudarLinha('emails', i, { email: e.target.value.toLowerCase() })} />
                </Campo>
                <Campo rotulo={t('abasPessoa.contato.departamento')}>
                  <ListaSimplesComCriacao
                    items={lista('departamento')}
                    selected={(l.departamento_id as number | null) ?? null}
                    onChange={(id) => mudarLinha('emails', i, { departamento_id: id })}
                    onCreateItem={criar('departamento', 'departamento')}
                    placeholder={t('abasPessoa.contato.departamento')}
                    searchPlaceholder={t('abasPessoa.contato.buscarDepartamento')}
                  />
                </Campo>
                <Campo rotulo={t('abasPessoa.contato.contato')}>
                  <UppercaseInput value={String(l.contato ?? '')} onChange={(e) => mudarLinha('emails', i, { contato: e.target.value })} />
                </Campo>
              </div>
            </Cartao>
          ))}
          <Adicionar rotulo={t('abasPessoa.contato.adicionarEmail')} onClick={() => acrescentar('emails', { email: '', departamento_id: null, contato: '', principal: false })} />
        </div>
      </TabsContent>

      <TabsContent value="enderecos" className="flex flex-col gap-3">
        <AbaEnderecos {...p} mudarLinha={mudarLinha} remover={remover} opcoesPais={opcoesPais} />
      </TabsContent>

      <TabsContent value="perfil-comercial" className="grid grid-cols-1 gap-4 md:grid-cols-3">
        <Campo rotulo={t('abasPessoa.perfil.segmentos')}>
          <ListaMultiplaComCriacao items={lista('pessoa_segmento')} selected={d.segmentos} onChange={(ids) => mudar((x) => ({ ...x, segmentos: ids }))} onCreateItem={criar('segmento', 'pessoa_segmento')} placeholder={t('abasPessoa.perfil.selecionarSegmentos')} searchPlaceholder={t('abasPessoa.perfil.buscarSegmento')} />
        </Campo>
        <Campo rotulo={t('abasPessoa.perfil.regiao')}>
          <ListaSimplesComCriacao items={lista('pessoa_regiao')} selected={d.regiao || null} onChange={(id) => mudar((x) => ({ ...x, regiao: id === null ? '' : String(id) }))} onCreateItem={criar('regiao', 'pessoa_regiao')} placeholder={t('abasPessoa.perfil.selecionarRegiao')} searchPlaceholder={t('abasPessoa.perfil.buscarRegiao')} />
        </Campo>
        <Campo rotulo={t('abasPessoa.perfil.classificacao')}>
          <ListaMultiplaComCriacao items={lista('pessoa_carteira')} selected={d.classificacoes} onChange={(ids) => mudar((x) => ({ ...x, classificacoes: ids }))} placeholder={t('abasPessoa.perfil.selecionarClassificacoes')} searchPlaceholder={t('abasPessoa.perfil.buscarClassificacao')} />
        </Campo>
        <Campo rotulo={t('abasPessoa.perfil.cashback')}>
          <p className="text-sm">
            {d.programa_cashback ? t('abasPessoa.comum.sim') : t('abasPessoa.comum.nao')}
            {d.programa_cashback && d.cashback_data ? t('abasPessoa.comum.desde', { data: formatarData(d.cashback_data) }) : ''}
            {d.programa_cashback && p.situacao?.saldo_cashback !== undefined && p.situacao?.saldo_cashback !== null ? t('abasPessoa.perfil.saldo', { valor: moeda.formatCurrency(p.situacao.saldo_cashback as string) }) : ''}
          </p>
        </Campo>
        <Campo rotulo={t('abasPessoa.perfil.clube')}>
          <p className="text-sm">
            {d.participante_clube ? t('abasPessoa.comum.sim') : t('abasPessoa.comum.nao')}
            {d.participante_clube && d.clube_data ? t('abasPessoa.comum.desde', { data: formatarData(d.clube_data) }) : ''}
          </p>
        </Campo>
        <Campo rotulo={t('abasPessoa.perfil.condicionalReserva')} className="md:col-span-3">
          <Condicional condicional={p.situacao?.condicional ?? null} />
        </Campo>
      </TabsContent>

      <TabsContent value="redes-sociais" className="flex flex-col gap-2">
        {ativasCom('redes_sociais').map(({ l, i }) => {
          const midia = lista('redes_sociais').find((m) => String(m.id) === String(l.midia_id))?.descricao
          const perfil = enderecoDoPerfil(midia, String(l.link ?? ''))
          return (
            <Cartao key={i} className="grid grid-cols-[1fr_2fr_auto_auto] items-end gap-2">
              <Campo rotulo={t('abasPessoa.redes.midia')}>
                <ListaSimplesComCriacao items={lista('redes_sociais')} selected={(l.midia_id as number | null) ?? null} onChange={(id) => mudarLinha('redes_sociais', i, { midia_id: id })} onCreateItem={criar('redeSocial', 'redes_sociais')} placeholder={t('abasPessoa.redes.selecionarMidia')} searchPlaceholder={t('abasPessoa.redes.buscarMidia')} />
              </Campo>
              <Campo rotulo={t('abasPessoa.redes.link')}>
                <Input value={String(l.link ?? '')} onChange={(e) => mudarLinha('redes_sociais', i, { link: e.target.value.toLowerCase() })} />
              </Campo>
              {perfil ? (
                <Button type="button" variant="outline" size="icon" title={t('abasPessoa.redes.visitar')} onClick={() => void abrirEndereco(perfil)}>
                  <ExternalLink className="size-4" />
                </Button>
              ) : (
                <span />
              )}
              <BotaoRemover onClick={() => remover('redes_sociais', i, t('abasPessoa.linha.redeSocial'))} />
            </Cartao>
          )
        })}
        <Adicionar rotulo={t('abasPessoa.redes.adicionar')} onClick={() => acrescentar('redes_sociais', { midia_id: null, link: '' })} />
      </TabsContent>

      <TabsContent value="responsaveis" className="flex flex-col gap-2">
        {ativasCom('responsaveis').map(({ l, i }) => (
          <Cartao key={i} className="grid grid-cols-1 items-end gap-2 md:grid-cols-[2fr_1fr_1fr_1.5fr_auto]">
            <Campo rotulo={t('abasPessoa.comum.nomeObrigatorio')}>
              <UppercaseInput value={String(l.nome ?? '')} placeholder={t('abasPessoa.responsaveis.nomePlaceholder')} onChange={(e) => mudarLinha('responsaveis', i, { nome: e.target.value })} />
            </Campo>
            <Campo rotulo={t('abasPessoa.comum.cpf')}>
              <Input value={String(l.cpf ?? '')} onChange={(e) => mudarLinha('responsaveis', i, { cpf: e.target.value })} />
            </Campo>
            <Campo rotulo={t('abasPessoa.comum.nascimento')}>
              <CampoData value={String(l.nascimento ?? '')} onChange={(v) => mudarLinha('responsaveis', i, { nascimento: v })} />
            </Campo>
            <Campo rotulo={t('abasPessoa.responsaveis.cargo')}>
              <ListaSimplesComCriacao items={lista('cargo')} selected={(l.cargo_id as number | null) ?? null} onChange={(id) => mudarLinha('responsaveis', i, { cargo_id: id })} onCreateItem={criar('cargo', 'cargo')} placeholder={t('abasPessoa.responsaveis.cargo')} searchPlaceholder={t('abasPessoa.responsaveis.buscarCargo')} />
            </Campo>
            <BotaoRemover onClick={() => remover('responsaveis', i, t('abasPessoa.linha.responsavel'))} />
          </Cartao>
        ))}
        <Adicionar rotulo={t('abasPessoa.responsaveis.adicionar')} onClick={() => acrescentar('responsaveis', { nome: '', cpf: '', nascimento: '', cargo_id: null })} />
      </TabsContent>

      <TabsContent value="info-tributaria" className="flex flex-col gap-4">
        <Campo rotulo={t('abasPessoa.tributaria.contribuinteIcms')} className="max-w-xs">
          <SelectSimples
            valor={p.forcado ? valoresContribuinte.NAO : String(d.dados_brasil.contribuinteIcms ?? '')}
            opcoes={[
              [valoresContribuinte.SIM, t('abasPessoa.tributaria.contribuinte')],
              [valoresContribuinte.NAO, t('abasPessoa.tributaria.naoContribuinte')],
            ]}
            placeholder={t('abasPessoa.comum.selecionar')}
            disabled={p.forcado}
            onChange={(v) => mudar((x) => ({ ...x, dados_brasil: { ...x.dados_brasil, contribuinteIcms: v } }))}
          />
        </Campo>
        {brasilDoc && (
          <div className="flex flex-col gap-2">
            <Label>{t('abasPessoa.tributaria.podeSer')}</Label>
            <div className="flex flex-wrap gap-6">
              {(
                [
                  ['consumidorFinal', t('abasPessoa.tributaria.consumidorFinal')],
                  ['revenda', t('abasPessoa.tributaria.revenda')],
                  ['industrializacao', t('abasPessoa.tributaria.industrializacao')],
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
            <Campo rotulo={t('abasPessoa.comum.nomeObrigatorio')}>
              <UppercaseInput value={String(l.nome ?? '')} onChange={(e) => mudarLinha('vinculos', i, { nome: e.target.value })} />
            </Campo>
            <Campo rotulo={t('abasPessoa.comum.cpf')}>
              <Input value={mascararDocumentoDigitado(String(l.cpf ?? ''))} placeholder="000.000.000-00" inputMode="numeric" onChange={(e) => mudarLinha('vinculos', i, { cpf: somenteDigitos(e.target.value).slice(0, 11) })} />
            </Campo>
            <Campo rotulo={t('abasPessoa.vinculos.tipo')}>
              <SelectSimples
                valor={String(l.tipo ?? '')}
                placeholder={t('abasPessoa.comum.selecione')}
                opcoes={[
                  ['mae', t('abasPessoa.vinculos.mae')],
                  ['pai', t('abasPessoa.vinculos.pai')],
                  ['filho', t('abasPessoa.vinculos.filho')],
                  ['conjuge', t('abasPessoa.vinculos.conjuge')],
                  ['irmao', t('abasPessoa.vinculos.irmao')],
                  ['outro', t('abasPessoa.comum.outro')],
                ]}
                onChange={(v) => mudarLinha('vinculos', i, { tipo: v })}
              />
            </Campo>
            <BotaoRemover onClick={() => remover('vinculos', i, t('abasPessoa.linha.vinculo'))} />
          </Cartao>
        ))}
        <Adicionar rotulo={t('abasPessoa.vinculos.adicionar')} onClick={() => acrescentar('vinculos', { nome: '', cpf: '', tipo: '' })} />
      </TabsContent>

      <TabsContent value="empresas" className="flex flex-col gap-2">
        {ativasCom('empresas').map(({ l, i }) => (
          <Cartao key={i} className="grid grid-cols-2 items-end gap-2 md:grid-cols-[2fr_1.3fr_0.8fr_1fr_1fr_1fr_auto]">
            <Campo rotulo={t('abasPessoa.empresas.razao')}>
              <UppercaseInput value={String(l.razao ?? '')} onChange={(e) => mudarLinha('empresas', i, { razao: e.target.value })} />
            </Campo>
            <Campo rotulo={t('abasPessoa.empresas.cnpj')}>
              <Input value={mascararDocumentoDigitado(String(l.cnpj ?? ''))} placeholder="00.000.000/0000-00" inputMode="numeric" onChange={(e) => mudarLinha('empresas', i, { cnpj: somenteDigitos(e.target.value).slice(0, 14) })} />
            </Campo>
            <Campo rotulo={t('abasPessoa.empresas.participacao')}>
              <div className="flex items-center gap-1">
                <Input value={String(l.participacao ?? '')} onChange={(e) => mudarLinha('empresas', i, { participacao: e.target.value.replace(/[^0-9.,]/g, '') })} />
                <span className="text-sm text-muted-foreground">%</span>
              </div>
            </Campo>
            <Campo rotulo={t('abasPessoa.empresas.capital')}>
              <CurrencyInputTotal data-campo="capitalSocial" value={textoOuNulo(l.capital_social)} onChange={(v) => mudarLinha('empresas', i, { capital_social: v === null ? '' : String(v) })} />
            </Campo>
            <Campo rotulo={t('abasPessoa.empresas.abertura')}>
              <CampoData value={String(l.data_abertura ?? '')} onChange={(v) => mudarLinha('empresas', i, { data_abertura: v })} />
            </Campo>
            <Campo rotulo={t('abasPessoa.comum.situacao')}>
              <UppercaseInput value={String(l.situacao ?? '')} onChange={(e) => mudarLinha('empresas', i, { situacao: e.target.value })} />
            </Campo>
            <BotaoRemover onClick={() => remover('empresas', i, t('abasPessoa.linha.empresa'))} />
          </Cartao>
        ))}
        <Adicionar rotulo={t('abasPessoa.empresas.adicionar')} onClick={() => acrescentar('empresas', { razao: '', cnpj: '', participacao: '', capital_social: '', data_abertura: '', situacao: '' })} />
      </TabsContent>

      <TabsContent value="complemento" className="grid grid-cols-2 gap-4 md:grid-cols-4">
        <Campo rotulo={t('abasPessoa.complemento.placa')}>
          <UppercaseInput value={d.placa_veiculo} placeholder="ABC1D23" onChange={(e) => mudar((x) => ({ ...x, placa_veiculo: e.target.value.toUpperCase().replace(/[^A-Z0-9]/g, '').slice(0, 7) }))} />
        </Campo>
        <Campo rotulo={t('abasPessoa.complemento.ufVeiculo')}>
          <SelectSimples valor={d.uf_veiculo} opcoes={ufsBrasil.map((u) => [u, u])} onChange={(v) => mudar((x) => ({ ...x, uf_veiculo: v }))} />
        </Campo>
        <Campo rotulo={t('abasPessoa.complemento.comissaoServicos')}>
          <Input type="number" step={0.01} min={0} max={100} value={d.comissao_servico} onChange={(e) => mudar((x) => ({ ...x, comissao_servico: e.target.value }))} />
        </Campo>
        <Campo rotulo={t('abasPessoa.complemento.comissaoVendas')}>
          <Input type="number" step={0.01} min={0} max={100} value={d.comissao_venda} onChange={(e) => mudar((x) => ({ ...x, comissao_venda: e.target.value }))} />
        </Campo>
        <Campo rotulo={t('abasPessoa.complemento.codigoOs')}>
          <label className="flex items-center gap-2 text-sm">
            <Switch checked={d.preencher_codigo_interno_os} onCheckedChange={(v) => mudar((x) => ({ ...x, preencher_codigo_interno_os: v }))} />
            {d.preencher_codigo_interno_os ? t('abasPessoa.comum.sim') : t('abasPessoa.comum.nao')}
          </label>
        </Campo>
        <Campo rotulo={t('abasPessoa.complemento.identificacaoChave')}>
          <UppercaseInput value={d.identificacao_chave} onChange={(e) => mudar((x) => ({ ...x, identificacao_chave: e.target.value }))} />
        </Campo>
        <Campo rotulo={t('abasPessoa.complemento.emissaoNotas')}>
          <label className="flex items-center gap-2 text-sm">
            <Switch checked={d.emissao_notas_obrigatorio} onCheckedChange={(v) => mudar((x) => ({ ...x, emissao_notas_obrigatorio: v }))} />
            {d.emissao_notas_obrigatorio ? t('abasPessoa.complemento.obrigatorio') : t('abasPessoa.complemento.naoObrigatorio')}
          </label>
        </Campo>
        <Campo rotulo={t('abasPessoa.complemento.diasEmissao')}>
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
      <td className="px-2 py-1">{permite ? t('abasPessoa.condicional.permitida') : t('abasPessoa.condicional.bloqueada')}</td>
      <td className="px-2 py-1">{prazo !== null && prazo !== undefined && prazo !== '' ? t('abasPessoa.condicional.dias', { n: prazo }) : '—'}</td>
      <td className="px-2 py-1">{limite !== null && limite !== undefined && limite !== '' ? moeda.formatCurrency(limite as string) : t('abasPessoa.condicional.semLimite')}</td>
    </tr>
  )
  const score = condicional.score_atual === null || condicional.score_atual === undefined ? null : Number(condicional.score_atual)
  return (
    <div className="flex flex-col gap-2 text-sm">
      <table className="w-full max-w-xl text-left">
        <thead>
          <tr className="border-b text-muted-foreground">
            <th className="px-2 py-1" />
            <th className="px-2 py-1 font-medium">{t('abasPessoa.comum.situacao')}</th>
            <th className="px-2 py-1 font-medium">{t('abasPessoa.condicional.prazo')}</th>
            <th className="px-2 py-1 font-medium">{t('abasPessoa.condicional.limite')}</th>
          </tr>
        </thead>
        <tbody>
          {linha(t('abasPessoa.condicional.condicional'), condicional.permite_condicional, condicional.prazo_condicional_dias, condicional.limite_condicional_valor)}
          {linha(t('abasPessoa.condicional.reserva'), condicional.permite_reserva, condicional.prazo_reserva_dias, condicional.limite_reserva_valor)}
        </tbody>
      </table>
      <p className="text-muted-foreground">
        {[
          condicional.datacriacao ? t('abasPessoa.condicional.liberadoDesde', { data: formatarData(condicional.datacriacao as string) }) : '',
          score !== null ? t('abasPessoa.condicional.score', { score }) + (condicional.classificacao ? ' ' + String(condicional.classificacao) : '') : '',
        ]
          .filter(Boolean)
          .map((parte) => parte + ' · ')
          .join('')}
        <button type="button" className="text-primary underline-offset-4 hover:underline" onClick={() => setManual(true)}>
          {t('abasPessoa.condicional.manual')}
        </button>
      </p>
      <RegrasCondicionalDialog open={manual} onOpenChange={setManual} scoreAtual={score} />
    </div>
  )
}

function ProdutorRural({ dados: d, mudar, marcas }: PropsAbas) {
  const { t } = useTraducao()
  const ie = useRef<HTMLInputElement>(null)
  const ligado = d.dados_brasil.produtor_rural === true
  return (
    <div className="flex max-w-md flex-col gap-1.5">
      <Label>{t('abasPessoa.tributaria.produtorRural') + (ligado ? t('abasPessoa.tributaria.comInscricao') : '')}</Label>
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
          placeholder={ligado ? t('abasPessoa.tributaria.inscricao') : t('abasPessoa.comum.nao')}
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
  const { t } = useTraducao()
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
      {linhas.length === 0 && <Vazio texto={t('abasPessoa.enderecos.nenhum')} />}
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
                title={l.principal ? t('abasPessoa.enderecos.principal') : t('abasPessoa.enderecos.tornarPrincipal')}
                onClick={() => mover(i, d.enderecos.findIndex((e) => ativa(e)))}
              >
                {l.principal ? t('abasPessoa.comum.principal') : t('abasPessoa.comum.tornarPrincipal')}
              </Button>
              <div className="ml-auto">
                <Button type="button" variant="ghost" size="icon" aria-label={t('abasPessoa.comum.remover')} title={t('abasPessoa.comum.remover')} onClick={() => p.remover('enderecos', i, t('abasPessoa.linha.endereco'), normalizarPrincipal)}>
                  <Trash2 className="size-4 text-destructive" />
                </Button>
              </div>
            </div>
            <div className="grid grid-cols-2 gap-2 md:grid-cols-6">
              {p.modoParaguai && p.codigoPais === codigosPais.PARAGUAI && p.dados.tipo_pessoa === 'j' && (
                <Campo rotulo={t('abasPessoa.enderecos.estabelecimento')}>
                  <UppercaseInput
                    value={estabelecimento}
                    placeholder="001-MATRIZ"
                    className={estabelecimento && !ehEstabelecimentoValido(estabelecimento) ? 'text-destructive' : ''}
                    onChange={(e) => p.mudarLinha('enderecos', i, { py_estabelecimento: e.target.value })}
                    onBlur={(e) => p.mudarLinha('enderecos', i, { py_estabelecimento: normalizarEstabelecimento(e.target.value) })}
                  />
                </Campo>
              )}
              <Campo rotulo={t('abasPessoa.enderecos.pais')} className="md:col-span-2">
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
                  placeholder={t('abasPessoa.enderecos.paisPlaceholder')}
                />
              </Campo>
              <Campo rotulo={t('abasPessoa.enderecos.tipo')}>
                <SelectSimples
                  valor={String(l.tipo ?? '')}
                  opcoes={[
                    ['residencial', t('abasPessoa.enderecos.residencial')],
                    ['comercial', t('abasPessoa.enderecos.comercial')],
                    ['entrega', t('abasPessoa.enderecos.entrega')],
                    ['cobranca', t('abasPessoa.enderecos.cobranca')],
                    ['outro', t('abasPessoa.comum.outro')],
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
              <Campo rotulo={t('abasPessoa.enderecos.endereco')} className="col-span-2 md:col-span-3">
                <UppercaseInput value={String(l.endereco ?? '')} onChange={(e) => p.mudarLinha('enderecos', i, { endereco: e.target.value })} data-campo-endereco="" />
              </Campo>
              <Campo rotulo={t('abasPessoa.enderecos.numero')}>
                <Input value={String(l.numero ?? '')} onChange={(e) => p.mudarLinha('enderecos', i, { numero: e.target.value })} />
              </Campo>
              <Campo rotulo={t('abasPessoa.enderecos.complemento')}>
                <UppercaseInput value={String(l.complemento ?? '')} onChange={(e) => p.mudarLinha('enderecos', i, { complemento: e.target.value })} />
              </Campo>
              <Campo rotulo={t('abasPessoa.enderecos.bairro')}>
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
                  <Campo rotulo={t('abasPessoa.enderecos.cidade')} className="md:col-span-2">
                    <UppercaseInput value={String(l.cidade ?? '')} onChange={(e) => p.mudarLinha('enderecos', i, { cidade: e.target.value })} />
                  </Campo>
                  <Campo rotulo={t('abasPessoa.enderecos.uf')}>
                    <SearchableSelect options={ufsBrasil.map((u) => ({ value: u, label: u }))} value={String(l.uf ?? '')} onValueChange={(v) => p.mudarLinha('enderecos', i, { uf: v })} />
                  </Campo>
                  <Campo rotulo={t('abasPessoa.enderecos.ibge')}>
                    <Input value={String(l.ibge ?? '')} onChange={(e) => p.mudarLinha('enderecos', i, { ibge: e.target.value })} />
                  </Campo>
                </>
              )}
              {!brasil && !paraguai && (
                <>
                  <Campo rotulo={t('abasPessoa.enderecos.cidade')} className="md:col-span-2">
                    <UppercaseInput value={String(l.cidade ?? '')} onChange={(e) => p.mudarLinha('enderecos', i, { cidade: e.target.value })} />
                  </Campo>
                  <Campo rotulo={t('abasPessoa.enderecos.estadoProvincia')} className="md:col-span-2">
                    <UppercaseInput value={String(l.uf ?? '')} onChange={(e) => p.mudarLinha('enderecos', i, { uf: e.target.value })} />
                  </Campo>
                </>
              )}
            </div>
          </Cartao>
        )
      })}
      <Adicionar rotulo={t('abasPessoa.enderecos.adicionar')} onClick={adicionar} />
    </>
  )
}

function AbaVendedores(p: PropsAbas & { remover: PropsLinhas['remover'] }) {
  const { t } = useTraducao()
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
            <Button type="button" variant="ghost" size="icon" aria-label={t('abasPessoa.comum.remover')} title={t('abasPessoa.comum.remover')} onClick={() => p.remover('vendedores', i, t('abasPessoa.linha.vendedor'))}>
              <Trash2 className="size-4 text-destructive" />
            </Button>
          </div>
        )
      })}
      {!(livres.length === 0 && ativos.length > 0) && (
        <Popover open={aberto} onOpenChange={setAberto}>
          <PopoverTrigger asChild>
            <Button type="button" variant="outline" size="sm" className="self-start">
              <Plus className="size-4" /> {t('abasPessoa.vendedores.adicionar')}
            </Button>
          </PopoverTrigger>
          <PopoverContent className="w-64 p-1">
            {livres.length === 0 && <p className="p-2 text-sm text-muted-foreground">{t('abasPessoa.vendedores.nenhum')}</p>}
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
  const { t } = useTraducao()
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
      if (arquivoId === null) throw new Error(t('abasPessoa.arquivos.semId'))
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
      toast.success(t('abasPessoa.arquivos.adicionado'))
      p.setNovoArquivo({ ...n, aberto: false, descricao: '', tipo: '', arquivo: null })
    } catch (e) {
      toast.error((e instanceof Error && e.message) || t('abasPessoa.arquivos.erroEnviar'))
    } finally {
      setEnviando(false)
    }
  }

  return (
    <>
      {ativos.length === 0 && !n.aberto && (
        <div className="py-4 text-center text-sm text-muted-foreground">
          <p className="font-medium">{t('abasPessoa.arquivos.nenhum')}</p>
          <p>{t('abasPessoa.arquivos.nenhumDica')}</p>
        </div>
      )}
      {ativos.map(({ l, i }) => {
        const Icone = ICONES[tipoDoArquivo(l.extensao as string, l.n_arquivo as string, l.url as string)]
        const url = String(l.url ?? '')
        return (
          <div key={i} className="flex items-center gap-2 rounded-md border px-3 py-1.5" data-arquivo={i}>
            <Icone className="size-5 shrink-0 text-muted-foreground" />
            <Input className="flex-1" value={String(l.descricao ?? '')} placeholder={t('abasPessoa.arquivos.descricaoPlaceholder')} onChange={(e) => p.mudarLinha('arquivos', i, { descricao: e.target.value })} />
            <div className="w-48">
              <SelectSimples
                valor={l.tipo_arquivo_id === null || l.tipo_arquivo_id === undefined ? '' : String(l.tipo_arquivo_id)}
                placeholder={t('abasPessoa.arquivos.tipoPlaceholder')}
                opcoes={tipos.map((x) => [String(x.id), x.descricao])}
                onChange={(v) => p.mudarLinha('arquivos', i, { tipo_arquivo_id: Number(v), n_tipo_arquivo: tipos.find((x) => String(x.id) === v)?.descricao ?? '' })}
              />
            </div>
            <Button type="button" variant="outline" size="sm" disabled={!url} onClick={() => void abrirEndereco(url)}>
              {url ? t('abasPessoa.arquivos.baixar') : ' —'}
            </Button>
            <Button type="button" variant="ghost" size="icon" aria-label={t('abasPessoa.comum.remover')} title={t('abasPessoa.comum.remover')} onClick={() => p.remover('arquivos', i, t('abasPessoa.linha.arquivo'))}>
              <Trash2 className="size-4 text-destructive" />
            </Button>
          </div>
        )
      })}
      {n.aberto ? (
        <Cartao className="flex flex-col gap-3">
          <h3 className="font-medium">{t('abasPessoa.arquivos.novo')}</h3>
          <div className="grid grid-cols-1 gap-2 md:grid-cols-3">
            <Campo rotulo={t('abasPessoa.arquivos.descricao')}>
              <Input value={n.descricao} placeholder={t('abasPessoa.arquivos.descricaoPlaceholder')} onChange={(e) => p.setNovoArquivo({ ...n, descricao: e.target.value })} />
            </Campo>
            <Campo rotulo={t('abasPessoa.arquivos.tipo')}>
              <SelectSimples valor={n.tipo} placeholder={t('abasPessoa.arquivos.selecionarTipo')} opcoes={tipos.map((x) => [String(x.id), x.descricao])} onChange={(v) => p.setNovoArquivo({ ...n, tipo: v })} />
            </Campo>
            <Campo rotulo={t('abasPessoa.arquivos.arquivo')}>
              <input ref={escolher} type="file" className="hidden" data-arquivo-novo="" onChange={(e) => p.setNovoArquivo({ ...n, arquivo: e.target.files?.[0] ?? null })} />
              <Button type="button" variant="outline" onClick={() => escolher.current?.click()} className="justify-start truncate">
                {n.arquivo?.name ?? t('abasPessoa.arquivos.selecionarArquivo')}
              </Button>
            </Campo>
          </div>
          <div className="flex gap-2">
            <Button type="button" disabled={!pode} onClick={() => void enviar()}>
              {enviando && <Loader2 className="size-4 animate-spin" />}
              {t('abasPessoa.arquivos.enviar')}
            </Button>
            <Button type="button" variant="outline" onClick={() => p.setNovoArquivo({ aberto: false, descricao: '', tipo: '', arquivo: null })}>
              {t('abasPessoa.arquivos.cancelar')}
            </Button>
          </div>
        </Cartao>
      ) : (
        <Adicionar rotulo={t('abasPessoa.arquivos.adicionar')} onClick={() => p.setNovoArquivo({ ...n, aberto: true })} />
      )}
    </>
  )
}
