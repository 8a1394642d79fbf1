// Route "/perfil": the signed-in operator's own data on the back office (nickname, birth
// date, time zone, language, picture) and the WhatsApp number's verification. Saving a
// new language switches the interface to it.
import { Lock, LoaderCircle, User } from 'lucide-react'
import { useEffect, useRef, useState, type ReactNode } from 'react'
import { BandeiraPais } from '../../cadastros/pessoas/campos/BandeiraPais'
import { garantirServicoImagens, idDoArquivo } from '../../cadastros/pessoas'
import { textoDoErro } from '../../dados/sql'
import { mascararTelefoneDigitado } from '../../shell/documentos'
import { useAtual } from '../../shell/useAtual'
import { idiomaAtivo, trocarIdioma, useTraducao, type Idioma } from '../../shell/i18n'
import { AppScreen } from '../../shell/quadro'
import {
  Avatar, Badge, Button, CampoData, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, ImageUploadField, Input, Kbd,
  Label, Select, SelectContent, SelectItem, SelectTrigger, SelectValue, juntarClasses, toast, useTeclaConcluir,
} from '../../shell/ui'
import { codigosPaisPerfil, foneSemCodigo, idiomaDoPerfil, idiomaParaPerfil, idiomasPerfil, perfilCarregado, perfilService, type FusoDoPerfil, type Perfil } from './perfilService'

function Travado({ rotulo, valor }: { rotulo: string; valor: string | null }) {
  return (
    <div className="flex min-w-0 flex-col gap-1.5">
      <Label>{rotulo}</Label>
      <div className="flex h-9 items-center gap-2 rounded-md border bg-muted px-3 text-sm">
        <Lock className="size-3.5 shrink-0 text-muted-foreground" />
        <span className="truncate">{valor || '—'}</span>
      </div>
    </div>
  )
}

function Campo({ rotulo, obrigatorio, children, id }: { rotulo: string; obrigatorio?: boolean; children: ReactNode; id?: string }) {
  return (
    <div className="flex min-w-0 flex-col gap-1.5">
      <Label htmlFor={id}>
        {rotulo}
        {obrigatorio ? <span className="text-destructive"> *</span> : null}
      </Label>
      {children}
    </div>
  )
}

export function TelaPerfil() {
  const { t } = useTraducao()
  const [perfil, setPerfil] = useState<Perfil | null>(null)
  const [carregado, setCarregado] = useState<Perfil | null>(null)
  const [fusos, setFusos] = useState<FusoDoPerfil[]>([])
  const [salvando, setSalvando] = useState(false)
  const [enviando, setEnviando] = useState(false)
  const [dialogo, setDialogo] = useState(false)
  const [codigo, setCodigo] = useState('')
  const [confirmando, setConfirmando] = useState(false)
  const campoCodigo = useRef<HTMLInputElement>(null)
  // the texts follow the language; the profile is loaded once: a language switched by a save must not read it again
  const textos = useAtual(t)

  useEffect(() => {
    garantirServicoImagens()
    let vivo = true
    void perfilService.fusos().then((f) => vivo && setFusos(f))
    perfilService
      .carregar()
      .then((p) => {
        if (!vivo) return
        const c = perfilCarregado(p)
        setPerfil(c)
        setCarregado(c)
      })
      .catch((e) => vivo && toast.error(textoDoErro(e, textos.current('perfil.falhaCarregar'))))
    return () => {
      vivo = false
    }
  }, [textos])

  const mudar = (campos: Partial<Perfil>) => setPerfil((p) => (p ? { ...p, ...campos } : p))
  const apelido = String(perfil?.apelido ?? '').trim()
  const pais = perfil?.codigo_pais || '55'
  const digitos = perfil ? foneSemCodigo(perfil.fone, pais) : ''
  const confirmado = perfil?.whatsapp_confirmado === true

  async function salvar() {
    if (!perfil || !carregado || salvando) return
    if (!apelido) {
      toast.error(t('perfil.informeApelido'))
      return
    }
    setSalvando(true)
    try {
      await perfilService.salvar(perfil, carregado)
      toast.success(t('perfil.salvo'))
      setCarregado(perfil)
      const idioma = idiomaDoPerfil(perfil.idioma)
      if (idioma !== idiomaAtivo() && idiomasPerfil.some((i) => i.idioma === idioma)) await trocarIdioma(idioma as Idioma)
    } catch (e) {
      toast.error(textoDoErro(e, t('perfil.naoSalvou')))
    } finally {
      setSalvando(false)
    }
  }

  useTeclaConcluir(() => void salvar(), { ativo: !!perfil && !salvando && !!apelido && !dialogo })

  async function enviarCodigo() {
    if (!perfil) return
    if (!digitos) {
      toast.error(t('perfil.informeTelefone'))
      return
    }
    setEnviando(true)
    try {
      await perfilService.enviarToken({ apelido, numero: digitos, codigoPais: pais })
      toast.success(t('perfil.codigoEnviado'))
      setCodigo('')
      setDialogo(true)
    } catch (e) {
      toast.error(textoDoErro(e, t('perfil.naoSalvou')))
    } finally {
      setEnviando(false)
    }
  }

  async function confirmar() {
    if (confirmando) return
    if (codigo.length < 4) {
      toast.error(t('perfil.informeCodigo'))
      return
    }
    setConfirmando(true)
    try {
      await perfilService.confirmarToken(codigo)
      toast.success(t('perfil.numeroVerificado'))
      mudar({ whatsapp_confirmado: true })
      setDialogo(false)
      setCodigo('')
    } catch (e) {
      toast.error(textoDoErro(e, t('perfil.codigoInvalido')))
    } finally {
      setConfirmando(false)
    }
  }

  return (
    <AppScreen title={t('perfil.titulo')} subtitle={t('perfil.subtitulo')} icon={<User />}>
      <div className="mx-auto flex w-full max-w-4xl flex-col gap-4 p-4" data-testid="tela-perfil">
        {!perfil ? (
          <div className="flex justify-center p-10">
            <LoaderCircle className="size-6 animate-spin text-muted-foreground" />
          </div>
        ) : (
          <>
            <section className="flex flex-col gap-4 rounded-lg border p-4" data-testid="dados-pessoais">
              <h3 className="text-sm font-semibold">{t('perfil.dadosPessoais')}</h3>
              <div className="flex flex-col gap-4 md:flex-row">
                <div className="shrink-0">
                  {perfil.permitir_mudar_avatar === false ? (
                    <Avatar src={perfil.avatar_url} name={perfil.apelido || perfil.nome_completo} size="xl" />
                  ) : (
                    <ImageUploadField
                      formato="avatar"
                      currentUrl={perfil.avatar_url}
                      onUploaded={(r) => mudar({ avatar_id: idDoArquivo(r), avatar_url: r.url || null })}
                      onRemove={() => mudar({ avatar_id: null, avatar_url: null })}
                    />
                  )}
                </div>
                <div className="grid min-w-0 flex-1 gap-3 sm:grid-cols-2">
                  <Travado rotulo={t('perfil.nomeCompleto')} valor={perfil.nome_completo} />
                  <Travado rotulo={t('perfil.usuario')} valor={perfil.usuario} />
                  <Campo rotulo={t('perfil.apelido')} obrigatorio id="perfil-apelido">
                    <Input
                      id="perfil-apelido"
                      value={perfil.apelido ?? ''}
                      disabled={perfil.permitir_mudar_apelido === false}
                      className={juntarClasses(!apelido && 'border-destructive')}
                      onChange={(e) => mudar({ apelido: e.target.value.toUpperCase() })}
                    />
                  </Campo>
                  <Campo rotulo={t('perfil.dataNascimento')} id="perfil-nascimento">
                    <CampoData id="perfil-nascimento" value={perfil.data_nascimento ?? ''} mostrarIdade onChange={(iso) => mudar({ data_nascimento: iso || null })} />
                  </Campo>
                  <Campo rotulo={t('perfil.fuso')} id="perfil-fuso">
                    <Select value={perfil.utc_id === null || perfil.utc_id === undefined ? '' : String(perfil.utc_id)} onValueChange={(v) => mudar({ utc_id: Number(v) })}>
                      <SelectTrigger id="perfil-fuso" data-testid="perfil-fuso">
                        <SelectValue placeholder={t('perfil.selecioneFuso')} />
                      </SelectTrigger>
                      <SelectContent>
                        {fusos.map((f) => (
                          <SelectItem key={f.id} value={String(f.id)}>
                            {f.descricao + (f.utc ? ' (' + f.utc + ')' : '')}
                          </SelectItem>
                        ))}
                      </SelectContent>
                    </Select>
                  </Campo>
                  <Campo rotulo={t('perfil.idioma')} id="perfil-idioma">
                    <Select value={idiomaDoPerfil(perfil.idioma)} onValueChange={(v) => mudar({ idioma: idiomaParaPerfil(v) })}>
                      <SelectTrigger id="perfil-idioma" data-testid="perfil-idioma">
                        <SelectValue />
                      </SelectTrigger>
                      <SelectContent>
                        {idiomasPerfil.map((i) => (
                          <SelectItem key={i.idioma} value={i.idioma} data-idioma={i.idioma}>
                            <span className="inline-flex items-center gap-2">
                              <BandeiraPais iso2={i.bandeira} />
                              {i.nome}
                            </span>
                          </SelectItem>
                        ))}
                      </SelectContent>
                    </Select>
                  </Campo>
                </div>
              </div>
            </section>

            <section
              className={juntarClasses('flex flex-col gap-3 rounded-lg border p-4', confirmado ? 'border-emerald-300 bg-emerald-50/50' : 'border-amber-300 bg-amber-50/50')}
              data-testid="whatsapp"
            >
              <div className="flex items-center justify-between gap-2">
                <h3 className="text-sm font-semibold">{t('perfil.whatsapp')}</h3>
                <Badge className={juntarClasses('border-transparent text-white', confirmado ? 'bg-emerald-600' : 'bg-amber-500')} data-testid="situacao-whatsapp">
                  {confirmado ? t('perfil.verificado') : t('perfil.naoVerificado')}
                </Badge>
              </div>
              <div className="grid gap-3 sm:grid-cols-[10rem_1fr]">
                <Campo rotulo={t('perfil.pais')} id="perfil-pais">
                  <Select value={pais} disabled={confirmado} onValueChange={(v) => mudar({ codigo_pais: v })}>
                    <SelectTrigger id="perfil-pais">
                      <SelectValue />
                    </SelectTrigger>
                    <SelectContent>
                      {codigosPaisPerfil.map((c) => (
                        <SelectItem key={c.codigo} value={c.codigo}>
                          <span className="inline-flex items-center gap-2">
                            <BandeiraPais iso2={c.bandeira} />
                            {c.rotulo}
                          </span>
                        </SelectItem>
                      ))}
                    </SelectContent>
                  </Select>
                </Campo>
                <Campo rotulo={t('perfil.telefone')} obrigatorio id="perfil-telefone">
                  <div className="relative">
                    <Input
                      id="perfil-telefone"
                      value={mascararTelefoneDigitado(digitos, pais)}
                      readOnly={confirmado}
                      placeholder={pais === '55' ? '(00) 00000-0000' : '0000 000 000'}
                      className={juntarClasses(!digitos && 'border-destructive', confirmado && 'bg-muted pr-8')}
                      onChange={(e) => mudar({ fone: e.target.value.replace(/\D/g, '') })}
                    />
                    {confirmado ? <Lock className="absolute right-2.5 top-2.5 size-4 text-muted-foreground" /> : null}
                  </div>
                </Campo>
              </div>
              {!confirmado ? (
                <div className="flex flex-wrap items-center gap-3">
                  <Button variant="outline" onClick={() => void enviarCodigo()} disabled={enviando || !digitos} data-testid="enviar-codigo">
                    {enviando ? <LoaderCircle className="animate-spin" /> : null}
                    {t('perfil.enviarCodigo')}
                  </Button>
                  <span className="text-xs text-muted-foreground">{t('perfil.dicaWhatsapp')}</span>
                </div>
              ) : null}
            </section>

            <footer className="flex justify-end">
              <Button onClick={() => void salvar()} disabled={salvando || !apelido} data-testid="salvar-perfil">
                {salvando ? <LoaderCircle className="animate-spin" /> : null}
                {t('perfil.salvar')}
                <Kbd>F6</Kbd>
              </Button>
            </footer>
          </>
        )}
      </div>

      <Dialog open={dialogo} onOpenChange={setDialogo}>
        <DialogContent onOpenAutoFocus={(e) => (e.preventDefault(), campoCodigo.current?.focus())} data-testid="dialogo-codigo">
          <DialogHeader>
            <DialogTitle>{t('perfil.confirmarCodigo')}</DialogTitle>
            <DialogDescription>{t('perfil.digiteCodigo')}</DialogDescription>
          </DialogHeader>
          <Input
            ref={campoCodigo}
            id="perfil-codigo"
            inputMode="numeric"
            value={codigo}
            onChange={(e) => setCodigo(e.target.value.replace(/\D/g, '').slice(0, 8))}
            onKeyDown={(e) => {
              if (e.key === 'Enter') {
                e.preventDefault()
                if (!confirmando) void confirmar()
              }
            }}
          />
          <DialogFooter>
            <Button variant="outline" onClick={() => void enviarCodigo()} disabled={enviando}>
              {t('perfil.reenviar')}
            </Button>
            <Button onClick={() => void confirmar()} disabled={confirmando || codigo.length < 4} data-testid="confirmar-codigo">
              {t('perfil.confirmar')}
            </Button>
          </DialogFooter>
        </DialogContent>
      </Dialog>
    </AppScreen>
  )
}
