// The operator's sign-in: e-mail and password checked against the local user tables,
// the remembered login of the last operator, and the password autofill of the others.
import { useNavigate } from '@tanstack/react-router'
import { Eye, EyeOff } from 'lucide-react'
import { useEffect, useRef, useState, type FormEvent } from 'react'
import { textoDoErro } from '../dados/sql'
import { sync } from '../dados/sync'
import { config } from '../shell/config'
import { aplicarIdioma, useTraducao } from '../shell/i18n'
import { janela } from '../shell/janela'
import { Button, Checkbox, Input, Label, ReadOnlyField, toast } from '../shell/ui'
import { abrirSessao } from './abrirSessao'
import { localAuth } from './localAuth'
import { useSenhaLembrada } from './senhaLembrada'
import { auth } from './useAuth'

export interface FormLoginProps {
  unidade: string | null
  habilitado: boolean
  primeiraPendente: boolean
}

export function FormLogin({ unidade, habilitado, primeiraPendente }: FormLoginProps) {
  const { t } = useTraducao()
  const navigate = useNavigate()
  const [email, setEmail] = useState('')
  const [senha, setSenha] = useState('')
  const [lembrar, setLembrar] = useState(false)
  const [verSenha, setVerSenha] = useState(false)
  const [ocupado, setOcupado] = useState(false)
  const campoEmail = useRef<HTMLInputElement>(null)
  const campoSenha = useRef<HTMLInputElement>(null)

  const lembrada = useSenhaLembrada({
    onPreencher: (s) => {
      setSenha(s)
      setLembrar(true)
      setVerSenha(false)
    },
    onLimpar: () => {
      setSenha('')
      setLembrar(false)
    },
  })

  useEffect(() => {
    let vivo = true
    void config.lembrarLogin().then((l) => {
      if (!vivo || !l.email) return
      setEmail((atual) => atual || l.email)
      setSenha((atual) => atual || l.senha)
      setLembrar(true)
      if (l.senha) lembrada.marcarAutopreenchida()
    })
    return () => {
      vivo = false
    }
    // once, at opening
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [])

  useEffect(() => {
    if (habilitado) campoEmail.current?.focus()
  }, [habilitado])

  const podeEnviar = !ocupado && email.trim() !== '' && senha !== ''

  async function entrar(e?: FormEvent) {
    e?.preventDefault()
    if (!habilitado || primeiraPendente || ocupado) return
    if (email.trim() === '' || senha === '') return
    setOcupado(true)
    try {
      let usuario
      try {
        usuario = await localAuth.autenticar(email, senha)
      } catch (erro) {
        toast.error(textoDoErro(erro, t('login.falhaDownload')))
        return
      }
      await abrirSessao(usuario, email, senha, lembrar)
      void sync.agora('imagens').catch(() => {})
      await aplicarIdioma(usuario.idioma)
      auth.login(email.trim().toLowerCase(), usuario.nome)
      await janela.enterApp()
      await navigate({ to: '/' })
    } catch (erro) {
      toast.error(textoDoErro(erro, t('login.falhaDownload')))
    } finally {
      setOcupado(false)
    }
  }

  const desabilitado = !habilitado
  return (
    <form className="flex flex-col gap-4" onSubmit={entrar} data-testid="form-login" noValidate>
      {unidade && <ReadOnlyField label={t("login.unidade")} value={unidade} />}
      <div className="flex flex-col gap-1.5">
        <Label htmlFor="login-email">{t('login.usuario')}</Label>
        <Input
          id="login-email"
          ref={campoEmail}
          type="email"
          autoComplete="username"
          placeholder={t('login.usuarioPlaceholder')}
          value={email}
          disabled={desabilitado}
          onChange={(e) => {
            const v = e.target.value.toLowerCase()
            setEmail(v)
            lembrada.aoDigitarEmail(v)
          }}
          onKeyDown={(e) => {
            if (e.key === 'Enter') {
              e.preventDefault()
              campoSenha.current?.focus()
            }
          }}
        />
      </div>
      <div className="flex flex-col gap-1.5">
        <Label htmlFor="login-senha">{t('login.senha')}</Label>
        <div className="relative">
          <Input
            id="login-senha"
            ref={campoSenha}
            type={verSenha && !lembrada.senhaAutopreenchida ? 'text' : 'password'}
            autoComplete="current-password"
            className="pr-10"
            value={senha}
            disabled={desabilitado}
            onChange={(e) => {
              setSenha(e.target.value)
              lembrada.aoDigitarSenha(e.target.value)
            }}
          />
          <Button
            type="button"
            variant="ghost"
            size="icon"
            tabIndex={-1}
            className="absolute top-1/2 right-1 size-8 -translate-y-1/2"
            disabled={desabilitado || lembrada.senhaAutopreenchida}
            title={lembrada.senhaAutopreenchida ? t('login.senhaDeOutro') : verSenha ? t('login.ocultarSenha') : t('login.mostrarSenha')}
            aria-label={verSenha ? t('login.ocultarSenha') : t('login.mostrarSenha')}
            data-testid="ver-senha"
            onClick={() => setVerSenha((v) => !v)}
          >
            {verSenha ? <EyeOff className="size-4" /> : <Eye className="size-4" />}
          </Button>
        </div>
      </div>
      <label className="flex items-center gap-2 text-sm">
        <Checkbox checked={lembrar} disabled={desabilitado} onCheckedChange={(v) => setLembrar(v === true)} data-testid="lembrar" />
        {t('login.lembrar')}
      </label>
      <Button type="submit" disabled={desabilitado || !podeEnviar} data-testid="entrar">
        {ocupado ? t('login.entrando') : t('login.entrar')}
      </Button>
      <span className="text-center text-sm text-muted-foreground">{t('login.esqueci')}</span>
    </form>
  )
}
