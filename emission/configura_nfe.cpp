#include "emission/configura_nfe.h"

#include <cstdint>
#include <string>

#include "common/dados_nfe.h"
#include "common/impressora.h"
#include "common/senhas.h"
#include "common/settings.h"
#include "emission/enviar_dfe.h"
#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace emission {

namespace {

constexpr const char* kFormaNormal = "Normal on-line";

// The states whose NFC-e contingency service is SVC-RS (IBGE codes); every other uses SVC-AN.
bool ContingenciaSVCRS(int codigoUF) {
  switch (codigoUF) {
    case 13: case 21: case 26: case 29: case 41: case 50: case 51: case 52: return true;
    default: return false;
  }
}

// A whole number of ERP.INI; `padrao` when the key is missing or empty. Anything else that
// is not a number raises, naming the key (never its value, which may be a secret's
// neighbour in a hand-edited file).
int InteiroConfiguraNfe(const rtl::TMemIniFile& ini, const char* secao, const char* chave, int padrao) {
  const std::string texto = rtl::Trim(ini.ReadString(secao, chave, ""));
  if (texto.empty()) return padrao;
  int valor = 0;
  if (!rtl::TryStrToInt(texto, valor))
    throw rtl::EConvertError(std::string("ERP.INI: [") + secao + "] " + chave +
                             " não é um número inteiro.");
  return valor;
}

// An ordinal of ERP.INI that must name a value of its enumeration (0..ultimo).
int Ordinal(const rtl::TMemIniFile& ini, const char* secao, const char* chave, int padrao,
            int ultimo) {
  const int v = InteiroConfiguraNfe(ini, secao, chave, padrao);
  if (v < 0 || v > ultimo)
    throw rtl::EConvertError(std::string("ERP.INI: [") + secao + "] " + chave +
                             " fora da faixa 0 a " + std::to_string(ultimo) + ".");
  return v;
}

// A wait of ERP.INI: seconds below 1000, milliseconds from there on; `aplicar` is called
// only when the key holds text (a missing key counts as its default text).
template <class F>
void Espera(const rtl::TMemIniFile& ini, const char* chave, const char* padrao, F aplicar) {
  const std::string texto = rtl::Trim(ini.ReadString("WebService", chave, padrao));
  if (texto.empty()) return;
  int64_t valor = 0;
  if (!rtl::TryStrToInt64(texto, valor) || valor < 0 || valor > UINT32_MAX)
    throw rtl::EConvertError(std::string("ERP.INI: [WebService] ") + chave +
                             " não é um número de segundos ou milissegundos.");
  aplicar(static_cast<uint32_t>(valor < 1000 ? valor * 1000 : valor));
}

const db::TDataSet& Aberta(const db::TQuery& q, const char* nome) {
  if (!q.Active())
    throw db::EDatabaseError(std::string("Parâmetros da empresa não carregados (") + nome + ").");
  return q;
}

std::string TextoConfiguraNfe(const db::TDataSet& d, const char* campo) {
  return d.FieldByName(campo).AsString();
}

}  // namespace

void LeGeralNFe(const rtl::TMemIniFile& ini, nfe::TGeralConfNFe& geral) {
  geral.SetAtualizarXMLCancelado(ini.ReadBool("Geral", "AtualizarXML", true));
  geral.SetExibirErroSchema(ini.ReadBool("Geral", "ExibirErroSchema", true));
  geral.SetFormatoAlerta(ini.ReadString("Geral", "FormatoAlerta", dfe::kFormatoAlertaPadrao));
}

void LeArquivosNFe(const rtl::TMemIniFile& ini, const std::string& pastaPrograma,
                   nfe::TArquivosConfNFe& arquivos) {
  arquivos.SetPathSalvar(ini.ReadString("Geral", "PathSalvar", ""));
  arquivos.SetPathSchemas(pastaPrograma + "Schemas/NFe/");
  arquivos.SetSalvar(ini.ReadBool("Arquivos", "Salvarseparado", false));
  arquivos.SetSepararPorMes(ini.ReadBool("Arquivos", "PastaMensal", false));
  arquivos.SetAdicionarLiteral(ini.ReadBool("Arquivos", "AddLiteral", false));
  arquivos.SetEmissaoPathNFe(ini.ReadBool("Arquivos", "EmissaoPathNFe", false));
  arquivos.SetSalvarEvento(ini.ReadBool("Arquivos", "SalvarPathEvento", false));
  arquivos.SetSepararPorCNPJ(ini.ReadBool("Arquivos", "SepararPorCNPJ", false));
  arquivos.SetSepararPorModelo(ini.ReadBool("Arquivos", "SepararPorModelo", false));
  arquivos.SetPathNFe(ini.ReadString("Arquivos", "PathNFe", ""));
  arquivos.SetPathInu(ini.ReadString("Arquivos", "PathInu", ""));
  arquivos.SetPathEvento(ini.ReadString("Arquivos", "PathEvento", ""));
}

void ConfiguraNFe(TForm_EnviarDFe& form, bool ativarImpressora) {
  const rtl::TMemIniFile ini(form.PastaPrograma + "ERP.INI");
  const db::TDataSet& par = Aberta(common::CADNFE().qparametros, "qparametros");
  const db::TDataSet& parNota = Aberta(common::CADNFE().qparametros_nota, "qparametros_nota");
  nfe::TRUViNFe& nfe = form.nfe();
  nfe::TConfiguracoesNFe& conf = nfe.Configuracoes();
  nfe::TGeralConfNFe& geral = conf.Geral();
  dfe::TWebServicesConf& ws = conf.WebServices();

  // The key under which a saved configuration keeps its secrets; without it the CSC and the
  // CSRT would not be written at all.
  conf.SetChaveCryptINI(common::Settings().ChaveIniNFe());

  // 1. Transport and signing. The library first: it resets the three back ends to its set.
  ws.SetSSLType(static_cast<dfe::TSSLType>(Ordinal(ini, "WebService", "SSLType", 0, dfe::LT_SSHv2)));
  // Without the keys the original takes the Windows crypto library, which Linux has not:
  // OpenSSL is its nearest form here. A file that names a Windows library still gets its
  // refusal.
  geral.SetSSLLib(static_cast<dfe::TSSLLib>(
      Ordinal(ini, "Certificado", "SSLLib", dfe::libOpenSSL, dfe::libCustom)));
  geral.SetSSLCryptLib(static_cast<dfe::TSSLCryptLib>(
      Ordinal(ini, "Certificado", "CryptLib", dfe::cryOpenSSL, dfe::cryCNGCrypt)));
  geral.SetSSLHttpLib(
      static_cast<dfe::TSSLHttpLib>(Ordinal(ini, "Certificado", "HttpLib", 2, dfe::httpIndy)));
  geral.SetSSLXmlSignLib(
      static_cast<dfe::TSSLXmlSignLib>(Ordinal(ini, "Certificado", "XmlSignLib", 4, dfe::xsLibXml2)));

  // 2. Mail.
  TContaEmail& email = form.ZORiDudi1;
  email.Host = TextoConfiguraNfe(parNota, "smtp");
  email.Porta = TextoConfiguraNfe(parNota, "porta");
  email.Usuario = TextoConfiguraNfe(parNota, "usuario");
  email.Senha = TextoConfiguraNfe(parNota, "senha");
  email.TLS = rtl::Trim(TextoConfiguraNfe(parNota, "exige_autenticacao")) == "1";
  email.SSL = rtl::Trim(TextoConfiguraNfe(parNota, "seguranca_ativada")) == "1";
  email.ConfirmacaoLeitura = true;
  TContaSMTP& smtp = form.IdSMTP;
  smtp.Host = ini.ReadString("EMAIL NFE", "HOST", "");
  smtp.Login = ini.ReadString("EMAIL NFE", "LOGIN", "");
  smtp.Senha = common::DecodificaSenha(ini.ReadString("EMAIL NFE", "SENHA", ""));
  smtp.Porta = rtl::StrToIntDef(rtl::Trim(ini.ReadString("EMAIL NFE", "PORT", "")), 25);
  smtp.AutenticacaoLogin = rtl::Trim(ini.ReadString("EMAIL NFE", "AUTENTICACAO", "")) == "1";

  // 3. Certificate: the stored PFX when it has a password, else the store's by serial.
  const std::string senhaPFX = TextoConfiguraNfe(parNota, "senha_certificado");
  if (!senhaPFX.empty()) {
    conf.Certificados().SetDadosPFX(parNota.FieldByName("certificado").AsBytes());
    conf.Certificados().SetSenha(senhaPFX);
  } else {
    conf.Certificados().SetNumeroSerie(TextoConfiguraNfe(par, "certificado"));
  }

  // 4. General, and the company's NFC-e security code that the QR code needs.
  LeGeralNFe(ini, geral);
  geral.SetModeloDF(nfe::moNFCe);
  geral.SetVersaoDF(static_cast<nfe::TpcnVersaoDF>(Ordinal(ini, "Geral", "VersaoDF", 3, nfe::ve400)));
  geral.SetVersaoQRCode(
      static_cast<nfe::TpcnVersaoQrCode>(Ordinal(ini, "Geral", "VersaoQRCode", 2, nfe::veqr300)));
  geral.SetIdCSC(TextoConfiguraNfe(par, "csc_id"));
  geral.SetCSC(TextoConfiguraNfe(par, "csc_chave"));

  // 5. Technical responsible and the state of the web services.
  conf.RespTec().SetIdCSRT(1);
  conf.RespTec().SetCSRT(common::Settings().RespTecCsrt());
  const std::string uf = rtl::UpperCase(rtl::Trim(TextoConfiguraNfe(par, "uf")));
  ws.SetUF(uf);

  // 6. Environment: ERP.INI keeps 0 for production and 1 for homologation.
  const bool homologacao = InteiroConfiguraNfe(ini, "WebService", "Ambiente", 0) == 1;
  ws.SetAmbiente(homologacao ? dfe::taHomologacao : dfe::taProducao);
  const char* chaveCSRT = homologacao ? "CSRT_Homologacao" : "CSRT_Producao";
  const char* chaveIdCSRT = homologacao ? "IdCSRT_Homologacao" : "IdCSRT_Producao";
  const std::string csrt = rtl::Trim(ini.ReadString("RespTec", chaveCSRT, ""));
  if (!csrt.empty()) {
    conf.RespTec().SetCSRT(csrt);
    conf.RespTec().SetIdCSRT(InteiroConfiguraNfe(ini, "RespTec", chaveIdCSRT, 1));
  }

  // 7. Web-service behaviour.
  ws.SetVisualizar(ini.ReadBool("WebService", "Visualizar", false));
  ws.SetSalvar(ini.ReadBool("WebService", "SalvarSOAP", false));
  ws.SetTimeOut(InteiroConfiguraNfe(ini, "WebService", "TimeOut", 5000));
  ws.SetAjustaAguardaConsultaRet(ini.ReadBool("WebService", "AjustarAut", false));

  // 8. Form of emission.
  geral.SetFormaEmissao(dfe::teNormal);
  if (ini.ReadString("Geral", "FormaEmissaonfce", kFormaNormal) != kFormaNormal)
    geral.SetFormaEmissao(ContingenciaSVCRS(dfe::UFToCodigoUF(uf)) ? dfe::teSVCRS : dfe::teSVCAN);

  // 9. Folders.
  LeArquivosNFe(ini, form.PastaPrograma, conf.Arquivos());

  // 10. Waits of the lot-result query.
  Espera(ini, "Aguardar", "0", [&](uint32_t ms) { ws.SetAguardarConsultaRet(ms); });
  Espera(ini, "Intervalo", "0", [&](uint32_t ms) { ws.SetIntervaloTentativas(ms); });
  const std::string tentativas = rtl::Trim(ini.ReadString("WebService", "Tentativas", "5"));
  if (!tentativas.empty()) ws.SetTentativas(InteiroConfiguraNfe(ini, "WebService", "Tentativas", 5));

  // 11. DANFCe engine and its report.
  TOpcoesDANFCe& danfce = form.DANFCe;
  danfce = TOpcoesDANFCe();
  danfce.Motor = static_cast<TMotorDANFCe>(Ordinal(ini, "Geral", "DANFECE", 0, mdFortesA4));
  if (danfce.Motor != mdEscPos)
    danfce.ExpandeLogoMarca = ini.ReadBool("Geral", "LogoExpandida", false);

  // 12. Receipt printer of the ESC/POS engine.
  if (danfce.Motor == mdEscPos) {
    TOpcoesDANFCe::TImpressora& imp = danfce.Impressora;
    imp.Ativa = false;
    imp.CortarPapel = true;
    imp.EspacoEntreLinhas = InteiroConfiguraNfe(ini, "NFCE", "ESPACOLINHAS", 50);
    imp.LinhasEntreCupons = InteiroConfiguraNfe(ini, "NFCE", "LINHASENTRECUPOM", 5);
    imp.Modelo = common::ModeloImpressoraValido(ini.ReadString("NFCE", "MODELOIMPRESSORA", ""));
    // The Windows spooler's queue of that name; on Linux a raw print queue.
    imp.Porta = "RAW:" + ini.ReadString("NFCE", "PORTA", "COM1");
    imp.Velocidade = InteiroConfiguraNfe(ini, "NFCE", "VELOCIDADE", 0) == 0 ? 9600 : 115200;
    imp.ControlePorta = true;
    imp.Ativa = ativarImpressora;
  }

  // 13. ESC/POS options, for every engine.
  danfce.ImprimeEmUmaLinha = ini.ReadBool("NFCE", "UMALINHA", false);
  danfce.ImprimeDescAcrescItem = ini.ReadBool("NFCE", "DESCONTOACRESCIMO", true);
  danfce.ViaConsumidor = ini.ReadBool("NFCE", "VIACONSUMIDOR", true);
  danfce.ImprimeTotalLiquido = true;

  // 14. Report texts.
  danfce.Logo = TextoConfiguraNfe(par, danfce.Motor == mdFortesA4 ? "logo" : "logo2");
  danfce.Email = TextoConfiguraNfe(par, "email");
  danfce.Usuario = TextoConfiguraNfe(par, "fantasia");
  danfce.Sistema = kSistemaImpresso;
  danfce.Site = common::Settings().SiteFabricante();
  danfce.PathPDF = form.PastaPrograma + "NFE/";
  nfe.SetDANFE(form.Complementos().RelatorioDANFCe(danfce));
}

}  // namespace emission
