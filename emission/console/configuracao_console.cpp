#include "emission/console/configuracao_console.h"

#include <cstdint>
#include <exception>
#include <string>

#include "common/atividade.h"
#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/dialogos.h"
#include "common/senhas.h"
#include "common/settings.h"
#include "common/sql.h"
#include "emission/configura_nfe.h"
#include "emission/console/enviar_nota_eletronica.h"
#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace emission {

namespace {

constexpr const char* kFormaNormal = "Normal on-line";

int IndiceDe(TCombo combo, const std::string& texto) {
  const std::vector<std::string>& itens = ItensCombo(combo);
  for (size_t i = 0; i < itens.size(); ++i)
    if (itens[i] == texto) return static_cast<int>(i);
  return -1;
}

std::string TextoDe(TCombo combo, int indice) {
  const std::vector<std::string>& itens = ItensCombo(combo);
  return indice >= 0 && indice < static_cast<int>(itens.size()) ? itens[indice] : std::string();
}

// An index the combo has; otherwise the stored value is refused naming its key.
int Ordinal(const rtl::TMemIniFile& ini, const char* secao, const char* chave, int padrao,
            TCombo combo) {
  const int v = ini.ReadInteger(secao, chave, padrao);
  const int ultimo = static_cast<int>(ItensCombo(combo).size()) - 1;
  if (v < 0 || v > ultimo)
    throw rtl::EConvertError(std::string("ERP.INI: [") + secao + "] " + chave +
                             " fora da faixa 0 a " + std::to_string(ultimo) + ".");
  return v;
}

// The states whose virtual contingency is SVC-RS (IBGE codes); every other uses SVC-AN.
bool ContingenciaSVCRS(int codigoUF) {
  switch (codigoUF) {
    case 13: case 21: case 26: case 29: case 41: case 50: case 51: case 52: return true;
    default: return false;
  }
}

std::string CampoConfiguracaoConsole(const db::TDataSet& d, const char* nome) {
  if (!d.Active() || d.IsEmpty()) return {};
  const db::TField* f = d.FindField(nome);
  return f ? f->AsString() : std::string();
}

// The technical-user release, asked only of a user who is not one.
bool Liberado() {
  if (common::Cad()._usuario_tecnico != "N") return true;
  return common::LiberaUsuarioTecnico();
}

}  // namespace

const std::vector<std::string>& ItensCombo(TCombo combo) {
  static const std::vector<std::string> kSSLLib = {"libNone", "libOpenSSL", "libCapicom",
                                                   "libCapicomDelphiSoap", "libWinCrypt",
                                                   "libCustom"};
  static const std::vector<std::string> kCryptLib = {"cryNone", "cryOpenSSL", "cryCapicom",
                                                     "cryWinCrypt", "cryCNGCrypt"};
  static const std::vector<std::string> kHttpLib = {"httpNone", "httpWinINet", "httpWinHttp",
                                                    "httpOpenSSL", "httpIndy"};
  static const std::vector<std::string> kXmlSignLib = {"xsNone", "xsXmlSec", "xsMsXml",
                                                       "xsMsXmlCapicom", "xsLibXml2"};
  static const std::vector<std::string> kSSLType = {"LT_all",     "LT_SSLv2",   "LT_SSLv3",
                                                    "LT_TLSv1",   "LT_TLSv1_1", "LT_TLSv1_2",
                                                    "LT_TLSv1_3", "LT_SSHv2"};
  static const std::vector<std::string> kVersaoQRCode = {"veqr000", "veqr100", "veqr200",
                                                         "veqr300"};
  static const std::vector<std::string> kFormaEmissao = {
      "Normal on-line", "Contingencia off-line", "Contingencia SCAN", "DPEC", "FSDA",
      "Contngência SVC-AN", "Contingência SVC-RS"};
  static const std::vector<std::string> kFormaEmissaoNFCe = {"Normal on-line",
                                                             "Contingencia off-line"};
  static const std::vector<std::string> kAmbiente = {"Producao", "Teste (Homologação)"};
  static const std::vector<std::string> kDanfe = {"Sem Geracao", "Retrato", "Paisagem",
                                                  "Simplificado", "NFCe", "MsgEletronica",
                                                  "NFCeA4"};
  static const std::vector<std::string> kDanfce = {"EscPos", "Fortes", "A4"};
  static const std::vector<std::string> kVersaoDF = {"V2.00", "V3.00", "V3.10", "v4.00"};
  static const std::vector<std::string> kModeloDF = {"NFE", "NFCE"};
  switch (combo) {
    case TCombo::SSLLib: return kSSLLib;
    case TCombo::CryptLib: return kCryptLib;
    case TCombo::HttpLib: return kHttpLib;
    case TCombo::XmlSignLib: return kXmlSignLib;
    case TCombo::SSLType: return kSSLType;
    case TCombo::VersaoQRCode: return kVersaoQRCode;
    case TCombo::FormaEmissao: return kFormaEmissao;
    case TCombo::FormaEmissaoNFCe: return kFormaEmissaoNFCe;
    case TCombo::Ambiente: return kAmbiente;
    case TCombo::Danfe: return kDanfe;
    case TCombo::Danfce: return kDanfce;
    case TCombo::VersaoDF: return kVersaoDF;
    case TCombo::ModeloDF: return kModeloDF;
  }
  return kModeloDF;
}

int TipoSSLConsole(int valor) { return valor == 2 ? 4 : valor; }

bool EsperaMilissegundos(const std::string& texto, int& milissegundos) {
  int v = 0;
  if (!rtl::TryStrToInt(rtl::Trim(texto), v) || v < 0) return false;
  milissegundos = v > 999 ? v : v * 1000;
  return true;
}

void TForm_EnviarNotaEletronica::LerConfiguracao() {
  common::TCADNFE& m = common::CADNFE();
  // 1. The company of the note, or the current one without a note.
  const int codigoNota = rtl::StrToIntDef(rtl::Trim(m._cod_nota), 0);
  if (codigoNota != 0) {
    m.nota.Close();
    m.nota.Open();
    if (m.nota.IsEmpty()) {
      common::MensagemInformacao("Atenção! Não foram encontrados registro para a nota " +
                                 numero.Text() + " série " + lserie.Caption());
      m.nota.Close();
      return;
    }
    _empresa = m.nota.FieldByName("empresa").AsInteger();
  } else {
    _empresa = common::Cad()._empresa;
  }

  // 2. Its rows.
  for (db::TQuery* q : {&m.qparametros, &m.qparametros_nota}) {
    q->Close();
    q->ParamByName("empresa").SetAsInteger(_empresa);
    q->Open();
  }
  const db::TQuery& par = m.qparametros;
  const db::TQuery& parNota = m.qparametros_nota;

  // 3. ERP.INI of the program's folder.
  const rtl::TMemIniFile ini(PastaPrograma + "ERP.INI");
  nfe::TConfiguracoesNFe& conf = nfe_->Configuracoes();
  nfe::TGeralConfNFe& geral = conf.Geral();
  dfe::TWebServicesConf& ws = conf.WebServices();
  conf.SetChaveCryptINI(common::Settings().ChaveIniNFe());

  // 4. Security libraries; the library first, since it resets the three back ends.
  cfg.cbSSLLib = Ordinal(ini, "Certificado", "SSLLib", 4, TCombo::SSLLib);
  cfg.cbCryptLib = Ordinal(ini, "Certificado", "CryptLib", 3, TCombo::CryptLib);
  cfg.cbHttpLib = Ordinal(ini, "Certificado", "HttpLib", 2, TCombo::HttpLib);
  cfg.cbXmlSignLib = Ordinal(ini, "Certificado", "XmlSignLib", 4, TCombo::XmlSignLib);
  cfg.cbSSLType = TipoSSLConsole(Ordinal(ini, "WebService", "SSLType", 5, TCombo::SSLType));
  ws.SetSSLType(static_cast<dfe::TSSLType>(cfg.cbSSLType));
  geral.SetSSLLib(static_cast<dfe::TSSLLib>(cfg.cbSSLLib));
  geral.SetSSLCryptLib(static_cast<dfe::TSSLCryptLib>(cfg.cbCryptLib));
  geral.SetSSLHttpLib(static_cast<dfe::TSSLHttpLib>(cfg.cbHttpLib));
  geral.SetSSLXmlSignLib(static_cast<dfe::TSSLXmlSignLib>(cfg.cbXmlSignLib));

  // 5. The installation's technical responsible, first pass.
  conf.RespTec().SetIdCSRT(1);
  conf.RespTec().SetCSRT(common::Settings().RespTecCsrt());

  // 6. Certificate: the PFX kept in the database when it has a password, else the store's.
  cfg.edtNumSerie = CampoConfiguracaoConsole(parNota, "serie_certificado");
  const std::string senhaPFX = CampoConfiguracaoConsole(parNota, "senha_certificado");
  if (!senhaPFX.empty()) {
    conf.Certificados().SetDadosPFX(parNota.FieldByName("certificado").AsBytes());
    conf.Certificados().SetSenha(senhaPFX);
  } else {
    conf.Certificados().SetNumeroSerie(cfg.edtNumSerie);
  }

  // 7, 8. Expiry and the NFC-e security code.
  if (parNota.Active() && !parNota.IsEmpty() && !parNota.FieldByName("vencimento_cerficado").IsNull())
    cfg.vencimento = parNota.FieldByName("vencimento_cerficado").AsDateTime();
  else if (par.Active() && !par.IsEmpty())
    cfg.vencimento = par.FieldByName("venc_certificado").AsDateTime();
  cfg.edtIdToken = CampoConfiguracaoConsole(par, "csc_id");
  cfg.edtToken = CampoConfiguracaoConsole(par, "csc_chave");

  // 9. The other keys of Geral, WebService and Arquivos.
  cfg.cbFormaEmissao = IndiceDe(TCombo::FormaEmissao,
                                ini.ReadString("Geral", "FormaEmissao", kFormaNormal));
  cfg.cbformaemissaonfce = IndiceDe(TCombo::FormaEmissaoNFCe,
                                    ini.ReadString("Geral", "FormaEmissaonfce", kFormaNormal));
  cfg.ckSalvar = ini.ReadBool("Geral", "Salvar", true);
  cfg.logoexpandida = ini.ReadBool("Geral", "LogoExpandida", false);
  cfg.edtPathLogs = ini.ReadString("Geral", "PathSalvar", "");
  cfg.edtschema = ini.ReadString("Geral", "PathSchemas", "");
  cfg.margemrodape = ini.ReadString("Geral", "MargemRodape", "0,8");
  cfg.parcelas = ini.ReadString("Geral", "ImprimeParcelas", "SIM") == "SIM";
  cfg.diretorio = ini.ReadString("Geral", "DiretorioXMLContador", "");
  cfg.cbAmbiente = Ordinal(ini, "WebService", "Ambiente", 0, TCombo::Ambiente);
  cfg.ckVisualizar = ini.ReadBool("WebService", "Visualizar", false);
  cfg.ckcontingencia = ini.ReadBool("Geral", "enviacontingencia", false);
  cfg.cbxSalvarSOAP = ini.ReadBool("WebService", "SalvarSOAP", false);
  cfg.cbxAjustarAut = ini.ReadBool("WebService", "AjustarAut", false);
  cfg.edtAguardar = ini.ReadString("WebService", "Aguardar", "0");
  cfg.edtTentativas = ini.ReadString("WebService", "Tentativas", "5");
  cfg.edtIntervalo = ini.ReadString("WebService", "Intervalo", "0");
  cfg.cbDanfe = Ordinal(ini, "Geral", "DANFE", 0, TCombo::Danfe);
  cfg.cbDanfce = Ordinal(ini, "Geral", "DANFECE", 0, TCombo::Danfce);
  cfg.cbVersaoDF = Ordinal(ini, "Geral", "VersaoDF", 3, TCombo::VersaoDF);
  cfg.cbVersaoQRCode = Ordinal(ini, "Geral", "VersaoQRCode", 2, TCombo::VersaoQRCode);
  cfg.cbxAtualizarXML = ini.ReadBool("Geral", "AtualizarXML", true);
  cfg.cbxExibirErroSchema = ini.ReadBool("Geral", "ExibirErroSchema", true);
  cfg.edtFormatoAlerta = ini.ReadString("Geral", "FormatoAlerta", dfe::kFormatoAlertaPadrao);
  cfg.cbxSalvarArqs = ini.ReadBool("Arquivos", "Salvarseparado", false);
  cfg.cbxPastaMensal = ini.ReadBool("Arquivos", "PastaMensal", false);
  cfg.cbxAdicionaLiteral = ini.ReadBool("Arquivos", "AddLiteral", false);
  cfg.cbxEmissaoPathNFe = ini.ReadBool("Arquivos", "EmissaoPathNFe", false);
  cfg.cbxSalvaPathEvento = ini.ReadBool("Arquivos", "SalvarPathEvento", false);
  cfg.cbxSepararPorCNPJ = ini.ReadBool("Arquivos", "SepararPorCNPJ", false);
  cfg.cbxSepararPorModelo = ini.ReadBool("Arquivos", "SepararPorModelo", false);
  cfg.edtPathNFe = ini.ReadString("Arquivos", "PathNFe", "");
  cfg.edtPathCan = ini.ReadString("Arquivos", "PathCan", "");
  cfg.edtPathDPEC = ini.ReadString("Arquivos", "PathDPEC", "");
  cfg.edtPathCCe = ini.ReadString("Arquivos", "PathCCe", "");
  cfg.edtPathInu = ini.ReadString("Arquivos", "PathInu", "");
  cfg.edtPathEvento = ini.ReadString("Arquivos", "PathEvento", "");
  geral.SetSalvar(cfg.ckSalvar);
  geral.SetAtualizarXMLCancelado(cfg.cbxAtualizarXML);
  geral.SetExibirErroSchema(cfg.cbxExibirErroSchema);
  geral.SetFormatoAlerta(cfg.edtFormatoAlerta);

  // 10. Mail: the company's account, and the SMTP account of ERP.INI.
  LeContaEmailNota(parNota, cfg);
  ZORiDudi1 = ContaSMTP(cfg);
  IdSMTP.Host = ini.ReadString("EMAIL NFE", "HOST", "");
  IdSMTP.Login = ini.ReadString("EMAIL NFE", "LOGIN", "");
  IdSMTP.Senha = common::DecodificaSenha(ini.ReadString("EMAIL NFE", "SENHA", ""));
  IdSMTP.Porta = rtl::StrToIntDef(rtl::Trim(ini.ReadString("EMAIL NFE", "PORT", "")), 25);
  IdSMTP.AutenticacaoLogin = rtl::Trim(ini.ReadString("EMAIL NFE", "AUTENTICACAO", "")) == "1";

  // 11, 12. Layout, QR code, CSC, state and environment.
  geral.SetVersaoDF(static_cast<nfe::TpcnVersaoDF>(cfg.cbVersaoDF));
  geral.SetVersaoQRCode(static_cast<nfe::TpcnVersaoQrCode>(cfg.cbVersaoQRCode));
  geral.SetIdCSC(cfg.edtIdToken);
  geral.SetCSC(cfg.edtToken);
  ws.SetUF(rtl::UpperCase(rtl::Trim(CampoConfiguracaoConsole(par, "uf"))));
  ws.SetAmbiente(cfg.cbAmbiente == 1 ? dfe::taHomologacao : dfe::taProducao);

  // 13. The technical responsible of the environment, when ERP.INI names one.
  const bool homologacao = cfg.cbAmbiente == 1;
  const std::string csrt =
      rtl::Trim(ini.ReadString("RespTec", homologacao ? "CSRT_Homologacao" : "CSRT_Producao", ""));
  if (!csrt.empty()) {
    conf.RespTec().SetIdCSRT(
        ini.ReadInteger("RespTec", homologacao ? "IdCSRT_Homologacao" : "IdCSRT_Producao", 1));
    conf.RespTec().SetCSRT(csrt);
  }

  // 14. Web-service behaviour.
  ws.SetVisualizar(cfg.ckVisualizar);
  ws.SetSalvar(cfg.cbxSalvarSOAP);
  ws.SetTimeOut(cfg.seTimeOut);

  // 15. Emission type; a text the combo does not list is taken as the normal emission.
  if (modelo_nota == 4)
    geral.SetFormaEmissao(cfg.cbformaemissaonfce <= 0 ? dfe::teNormal
                          : ContingenciaSVCRS(dfe::UFToCodigoUF(ws.UF())) ? dfe::teSVCRS
                                                                            : dfe::teSVCAN);
  else
    geral.SetFormaEmissao(cfg.cbFormaEmissao < 0
                              ? dfe::teNormal
                              : static_cast<dfe::TRUViTipoEmissao>(cfg.cbFormaEmissao));

  // 16. Files.
  nfe::TArquivosConfNFe& arq = conf.Arquivos();
  arq.SetPathSchemas(PastaPrograma + "Schemas/NFe/");
  arq.SetSalvar(cfg.cbxSalvarArqs);
  arq.SetSepararPorMes(cfg.cbxPastaMensal);
  arq.SetAdicionarLiteral(cfg.cbxAdicionaLiteral);
  arq.SetEmissaoPathNFe(cfg.cbxEmissaoPathNFe);
  arq.SetSalvarEvento(cfg.cbxSalvaPathEvento);
  arq.SetSepararPorCNPJ(cfg.cbxSepararPorCNPJ);
  arq.SetSepararPorModelo(cfg.cbxSepararPorModelo);
  arq.SetPathSalvar(PastaPrograma + "NFe/Logs/");
  arq.SetPathNFe(PastaPrograma + "NFe/");
  arq.SetPathInu(cfg.edtPathInu);
  arq.SetPathEvento(cfg.edtPathEvento);
  try {
    rtl::ForceDirectories(arq.PathSalvar());
  } catch (const rtl::Exception&) {
    // The component says so when it cannot write there.
  }

  // 17.
  ws.SetAjustaAguardaConsultaRet(cfg.cbxAjustarAut);
  geral.SetForcarGerarTagRejeicao938(nfe::fgtSempre);

  // 18. Waits: a text that is not a whole number takes the key's default, with a message.
  const auto espera = [&](std::string& campo, const char* nome, const char* padrao,
                          uint32_t atual, const std::function<void(uint32_t)>& aplica) {
    if (rtl::Trim(campo).empty()) {
      campo = std::to_string(atual);
      return;
    }
    int ms = 0;
    if (!EsperaMilissegundos(campo, ms)) {
      common::MensagemAlerta(std::string("O valor de ") + nome + " (\"" + campo +
                             "\") não é um número inteiro: foi usado o padrão " + padrao + ".");
      campo = padrao;
      EsperaMilissegundos(campo, ms);
    }
    aplica(static_cast<uint32_t>(ms));
  };
  espera(cfg.edtAguardar, "Aguardar", "0", ws.AguardarConsultaRet(),
         [&ws](uint32_t ms) { ws.SetAguardarConsultaRet(ms); });
  if (rtl::Trim(cfg.edtTentativas).empty()) {
    cfg.edtTentativas = std::to_string(ws.Tentativas());
  } else {
    int tentativas = 0;
    if (!rtl::TryStrToInt(rtl::Trim(cfg.edtTentativas), tentativas)) {
      common::MensagemAlerta("O valor de Tentativas (\"" + cfg.edtTentativas +
                             "\") não é um número inteiro: foi usado o padrão 5.");
      cfg.edtTentativas = "5";
      tentativas = 5;
    }
    ws.SetTentativas(tentativas);
  }
  espera(cfg.edtIntervalo, "Intervalo", "0", ws.IntervaloTentativas(),
         [&ws](uint32_t ms) { ws.SetIntervaloTentativas(ms); });

  // 19. Receipt printer.
  cfg.chkImprimirItem1Linha = ini.ReadBool("NFCE", "UMALINHA", false);
  cfg.chkDanfeResumido = ini.ReadBool("NFCE", "DANFRESUMIDO", false);
  cfg.chkIgnorarTagsFormatacao = ini.ReadBool("NFCE", "TAGSFORMATACAO", false);
  cfg.chkImprimirDescAcresItem = ini.ReadBool("NFCE", "DESCONTOACRESCIMO", true);
  cfg.chkViaConsumidor = ini.ReadBool("NFCE", "VIACONSUMIDOR", true);
  cfg.seEspLinhas = ini.ReadInteger("NFCE", "ESPACOLINHAS", 50);
  cfg.seLinhasPular = ini.ReadInteger("NFCE", "LINHASENTRECUPOM", 5);

  // 20. The model, and the window's caption.
  if (modelo_nota == 2) {
    geral.SetModeloDF(nfe::moNFe);
    cfg.cbModeloDF = 0;
    Caption = "@ Enviar Nota Fiscal Eletronica << NF-e >>";
  } else if (modelo_nota == 4) {
    geral.SetModeloDF(nfe::moNFCe);
    cfg.cbModeloDF = 1;
    Caption = "@ Enviar Nota Fiscal de Consumidor Eletrönica << NFC-e >>";
  } else {
    geral.SetModeloDF(nfe::moNFe);
    cfg.cbModeloDF = 0;
    Caption = "@ Enviar Carta de Correção OnLine << NF-e >>";
  }

  // 21. The print component of the model.
  complementos_->Saidas().LigaImpressao(*this);
}

void TForm_EnviarNotaEletronica::GravarConfiguracao() {
  try {
    rtl::TMemIniFile ini(PastaPrograma + "ERP.INI");
    ini.WriteInteger("Certificado", "SSLLib", cfg.cbSSLLib);
    ini.WriteInteger("Certificado", "CryptLib", cfg.cbCryptLib);
    ini.WriteInteger("Certificado", "HttpLib", cfg.cbHttpLib);
    ini.WriteInteger("Certificado", "XmlSignLib", cfg.cbXmlSignLib);
    ini.WriteInteger("WebService", "SSLType", TipoSSLConsole(cfg.cbSSLType));
    ini.WriteDate("Certificado", "Vencimento", cfg.vencimento);
    ini.WriteString("Certificado", "NumSerie", cfg.edtNumSerie);
    ini.WriteString("Certificado", "Idcsc", cfg.edtIdToken);
    ini.WriteInteger("Geral", "DANFE", cfg.cbDanfe);
    ini.WriteInteger("Geral", "DANFECE", cfg.cbDanfce);
    ini.WriteString("Geral", "FormaEmissao", TextoDe(TCombo::FormaEmissao, cfg.cbFormaEmissao));
    ini.WriteString("Geral", "FormaEmissaonfce",
                    TextoDe(TCombo::FormaEmissaoNFCe, cfg.cbformaemissaonfce));
    ini.WriteBool("Geral", "Salvar", cfg.ckSalvar);
    ini.WriteBool("Geral", "LogoExpandida", cfg.logoexpandida);
    ini.WriteString("Geral", "MargemRodape", cfg.margemrodape);
    ini.WriteString("Geral", "PathSalvar", cfg.edtPathLogs);
    ini.WriteString("Geral", "PathSchemas", cfg.edtschema);
    ini.WriteString("Geral", "DiretorioXMLContador", cfg.diretorio);
    ini.WriteInteger("Geral", "ModeloDF", cfg.cbModeloDF);
    ini.WriteInteger("Geral", "VersaoDF", cfg.cbVersaoDF);
    ini.WriteInteger("Geral", "VersaoQRCode", cfg.cbVersaoQRCode);
    ini.WriteString("Geral", "IdToken", cfg.edtIdToken);
    ini.WriteBool("Geral", "AtualizarXML", cfg.cbxAtualizarXML);
    ini.WriteBool("Geral", "ExibirErroSchema", cfg.cbxExibirErroSchema);
    ini.WriteBool("Geral", "enviacontingencia", cfg.ckcontingencia);
    ini.WriteString("Geral", "FormatoAlerta", cfg.edtFormatoAlerta);
    ini.WriteString("Geral", "ImprimeParcelas", cfg.parcelas ? "SIM" : "NÃO");
    ini.WriteInteger("WebService", "Ambiente", cfg.cbAmbiente);
    ini.WriteBool("WebService", "Visualizar", cfg.ckVisualizar);
    ini.WriteBool("WebService", "SalvarSOAP", cfg.cbxSalvarSOAP);
    ini.WriteBool("WebService", "AjustarAut", cfg.cbxAjustarAut);
    ini.WriteString("WebService", "Aguardar", cfg.edtAguardar);
    ini.WriteString("WebService", "Tentativas", cfg.edtTentativas);
    ini.WriteString("WebService", "Intervalo", cfg.edtIntervalo);
    ini.WriteInteger("WebService", "TimeOut", cfg.seTimeOut);
    ini.WriteBool("Arquivos", "Salvarseparado", cfg.cbxSalvarArqs);
    ini.WriteBool("Arquivos", "PastaMensal", cfg.cbxPastaMensal);
    ini.WriteBool("Arquivos", "AddLiteral", cfg.cbxAdicionaLiteral);
    ini.WriteBool("Arquivos", "EmissaoPathNFe", cfg.cbxEmissaoPathNFe);
    ini.WriteBool("Arquivos", "SalvarPathEvento", cfg.cbxSalvaPathEvento);
    ini.WriteBool("Arquivos", "SepararPorCNPJ", cfg.cbxSepararPorCNPJ);
    ini.WriteBool("Arquivos", "SepararPorModelo", cfg.cbxSepararPorModelo);
    ini.WriteString("Arquivos", "PathNFe", cfg.edtPathNFe);
    ini.WriteString("Arquivos", "PathCan", cfg.edtPathCan);
    ini.WriteString("Arquivos", "PathCCe", cfg.edtPathCCe);
    ini.WriteString("Arquivos", "PathInu", cfg.edtPathInu);
    ini.WriteString("Arquivos", "PathDPEC", cfg.edtPathDPEC);
    ini.WriteString("Arquivos", "PathEvento", cfg.edtPathEvento);
    ini.WriteBool("NFCE", "DANFRESUMIDO", cfg.chkDanfeResumido);
    ini.WriteBool("NFCE", "UMALINHA", cfg.chkImprimirItem1Linha);
    ini.WriteBool("NFCE", "DESCONTOACRESCIMO", cfg.chkImprimirDescAcresItem);
    ini.WriteBool("NFCE", "TAGSFORMATACAO", cfg.chkIgnorarTagsFormatacao);
    ini.WriteBool("NFCE", "VIACONSUMIDOR", cfg.chkViaConsumidor);
    ini.WriteInteger("NFCE", "ESPACOLINHAS", cfg.seEspLinhas);
    ini.WriteInteger("NFCE", "LINHASENTRECUPOM", cfg.seLinhasPular);
    ini.UpdateFile();

    // The CSC is kept in the company's row only, and only when it changed.
    common::TCADNFE& m = common::CADNFE();
    db::TQuery& par = m.qparametros;
    if (par.Active() && !par.IsEmpty() &&
        (CampoConfiguracaoConsole(par, "csc_id") != cfg.edtIdToken || CampoConfiguracaoConsole(par, "csc_chave") != cfg.edtToken)) {
      if (par.State() != db::dsEdit && par.State() != db::dsInsert) par.Edit();
      par.FieldByName("csc_id").SetAsString(cfg.edtIdToken);
      par.FieldByName("csc_chave").SetAsString(cfg.edtToken);
      par.Post();
      par.ApplyUpdates();
    }
    // The e-mail page edits the company's parametros_nota row.
    GravaContaEmailNota(m.qparametros_nota, cfg);
    common::MensagemInformacao("Configurações salvas com sucesso!");
  } catch (const std::exception& e) {
    // A file, the database or a value refused: what was written before stays written.
    common::MensagemFalha(std::string("Erro ao salvar as configurações: ") + e.what());
  }
}

void TForm_EnviarNotaEletronica::btnSalvarConfigClick() {
  Executa([this] {
    if (!Liberado()) return;
    GravarConfiguracao();
    LerConfiguracao();
  });
}

void TForm_EnviarNotaEletronica::SelecionarPasta(std::string& caminho) {
  std::string pasta = rtl::Trim(caminho).empty() ? PastaPrograma : caminho;
  if (complementos_->SelecionaPasta(pasta)) caminho = pasta;
}

void TForm_EnviarNotaEletronica::sbtnGetCertClick() {
  std::string arquivo;
  if (!complementos_->SelecionaCertificado(arquivo)) return;
  // Linux keeps certificates as PFX files: the chosen file's serial and expiry are read
  // with the password the company keeps.
  try {
    nfe::TConfiguracoesNFe& conf = nfe_->Configuracoes();
    conf.Certificados().SetArquivoPFX(arquivo);
    dfe::TDFeSSL& ssl = nfe_->SSL();
    ssl.CarregarCertificado();
    cfg.edtNumSerie = ssl.CertNumeroSerie();
    cfg.vencimento = ssl.CertDataVenc();
  } catch (const rtl::Exception& e) {
    common::MensagemFalha(std::string("Não foi possível ler o certificado: ") + e.what());
  }
}

void TForm_EnviarNotaEletronica::TabSheet4Show() {
  db::TQuery q(&common::Cad().erp);
  q.SetSQL(
      "select numnota1, numnota2, numnota3, serienota1, serienota3 from parametros\n"
      "where empresa = :empresa order by codigo limit 1");
  q.ParamByName("empresa").SetAsInteger(common::Cad()._empresa);
  q.Open();
  if (q.IsEmpty()) return;
  cfg.CurrencyEdit1 = q.FieldByName("numnota3").AsInteger();
  cfg.Edit2 = q.FieldByName("serienota3").AsString();
  cfg.CurrencyEdit2 = q.FieldByName("numnota1").AsInteger();
  cfg.Edit4 = q.FieldByName("serienota1").AsString();
}

void TForm_EnviarNotaEletronica::Button17Click() {
  Executa([this] {
    if (!Liberado()) return;
    common::ExecutaSQL(
        "update parametros set numnota3 = :numnota3, serienota3 = :serienota3,\n"
        "  numnota1 = :numnota1, serienota1 = :serienota1\n"
        "where empresa = :empresa",
        "E",
        {{"numnota3", cfg.CurrencyEdit1},
         {"serienota3", cfg.Edit2},
         {"numnota1", cfg.CurrencyEdit2},
         {"serienota1", cfg.Edit4},
         {"empresa", common::Cad()._empresa}});
    common::MensagemInformacao("Numeração de notas atualizado com sucesso!");
  });
}

}  // namespace emission
