#include "emission/servico/enviar_nota_servico.h"

#include <chrono>
#include <cmath>
#include <initializer_list>
#include <random>
#include <thread>

#include "common/atividade.h"
#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/dialogos.h"
#include "common/numeracao.h"
#include "common/parametrizacao.h"
#include "common/settings.h"
#include "common/sql.h"
#include "common/texto.h"
#include "common/valores.h"
#include "emission/configura_nfe.h"
#include "emission/enviar_dfe.h"
#include "emission/envio_nota.h"
#include "emission/servico/rota_mt.h"
#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"
#include "fiscal/nfse_legacy/readers/nfse_retornos.h"
#include "fiscal/nfse_legacy/ws/nfse_operacoes.h"
#include "fiscal/nfse_legacy/ws/nfse_web_services.h"
#include "platform/db/connection.h"
#include "printing/nfse_legacy/danfse_rl_class.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace emission {

namespace {

using common::TParametrosSQL;
using common::TValorSQL;
using nfse_legacy::TNFSe;

std::string TextoEnviarNotaServico(const db::TDataSet& d, const std::string& campo) {
  if (!d.Active() || d.IsEmpty()) return "";
  return d.FieldByName(campo).AsString();
}

int Inteiro(const db::TDataSet& d, const std::string& campo) {
  return rtl::StrToIntDef(rtl::Trim(TextoEnviarNotaServico(d, campo)), 0);
}

double Decimal(const db::TDataSet& d, const std::string& campo) {
  if (!d.Active() || d.IsEmpty()) return 0;
  return d.FieldByName(campo).AsFloat();
}

std::string Moeda(double v) { return rtl::FormatFloat("#,##0.00", v, rtl::TFormatSettings::Brazil()); }

void Executar(const std::string& sql, const TParametrosSQL& p) { common::ExecutaSQL(sql, "E", p); }

// The NFS-e number to the order, the receivable and the schedule of the note.
void PropagarNumero(int codigoNota, const std::string& numero) {
  const TParametrosSQL p = {{"numero", numero}, {"codigo", codigoNota}};
  Executar("update pedido set numnotaservico = :numero where cod_notaservico = :codigo", p);
  Executar("update ct_receber set nota_servico = :numero where cod_notaservico = :codigo", p);
  Executar("update agenda set nota = :numero where cod_nota = :codigo", p);
}

// What a send brought back, on either route.
struct TResultadoEnvio {
  bool enviado = false;
  std::string numero, protocolo, codigo, situacao, rps, xml;
  rtl::TDateTime dataRecebimento = 0;
};

bool ContemSemCaixa(const std::string& texto, const std::string& parte) {
  return rtl::UpperCase(texto).find(rtl::UpperCase(parte)) != std::string::npos;
}

}  // namespace

bool IComplementosNotaServico::MostraModal(TForm_EnviarNotaServico&) { return false; }
bool IComplementosNotaServico::SelecionaCertificado(const std::vector<TCertificadoPasta>&,
                                                    std::string&) {
  return false;
}
bool IComplementosNotaServico::Pergunta(const std::string&, const std::string&) { return false; }
bool IComplementosNotaServico::PedeCodigoCancelamento(std::string&) { return false; }

TForm_EnviarNotaServico::TForm_EnviarNotaServico(std::string pastaPrograma,
                                                 IComplementosNotaServico* complementos)
    : pastaPrograma_(std::move(pastaPrograma)),
      padrao_(complementos ? nullptr : std::make_unique<IComplementosNotaServico>()),
      complementos_(complementos ? complementos : padrao_.get()),
      nfse_(std::make_unique<nfse_legacy::TRUViNFSe>()),
      danfse_(std::make_unique<printing::TRUViNFSeDANFSeRL>()) {
  nfse_->SetDANFSE(danfse_.get());
  if (!pastaPrograma_.empty() && pastaPrograma_.back() != '/') pastaPrograma_ += '/';
  Timer1.SetInterval(2000);
  Timer1.OnTimer = [this] { Close(); };
  // The component's fixed settings of the dialog.
  nfse_legacy::TConfiguracoesNFSe& c = nfse_->Configuracoes();
  c.Geral().SetSSLLib(dfe::libOpenSSL);
  c.Geral().SetConsultaLoteAposEnvio(true);
  c.WebServices().SetUF("PR");
  c.WebServices().SetAguardarConsultaRet(2000);
  c.WebServices().SetTentativas(3);
  c.WebServices().SetIntervaloTentativas(3000);
  c.WebServices().SetSalvar(true);
  c.Geral().SetSalvar(true);
  nfse_->SetOnGerarLog([this](const std::string& linha, bool&) { Log(linha); });
  const std::string ca = common::Settings().ArquivoCASefaz();
  if (!ca.empty()) nfse_->SSL().SetArquivoCA(ca);
}

TForm_EnviarNotaServico::~TForm_EnviarNotaServico() = default;

void TForm_EnviarNotaServico::Log(const std::string& texto) {
  if (OnLog) OnLog(texto);
}

void TForm_EnviarNotaServico::Avisar(const std::string& texto) {
  Log(texto);
  if (Exibido) common::MensagemInformacao(texto);
}

// --- Set-up --------------------------------------------------------------------------------

void TForm_EnviarNotaServico::LerConfiguracao() {
  common::TCADNFE& m = common::CADNFE();
  const rtl::TMemIniFile ini(pastaPrograma_ + "ERP.INI");
  const int codigoNota = rtl::StrToIntDef(rtl::Trim(m._cod_nota), 0);
  if (codigoNota != 0) {
    m.nota.Close();
    m.nota.Open();
    if (m.nota.IsEmpty()) {
      m.nota.Close();
      throw rtl::Exception("Atenção! Não foram encontrados registro para a nota " + numero +
                           " série ");
    }
    _empresa = m.nota.FieldByName("empresa").AsInteger();
  } else {
    _empresa = common::Cad()._empresa;
  }
  for (db::TQuery* q : {&m.qparametros, &m.qparametros_nota}) {
    q->Close();
    q->ParamByName("empresa").SetAsInteger(_empresa);
    q->Open();
  }
  const db::TQuery& par = m.qparametros;
  const db::TQuery& parNota = m.qparametros_nota;
  const bool nfsex = common::LeParametrizacao("NFSEX", _empresa) == "S";
  nfse_legacy::TConfiguracoesNFSe& conf = nfse_->Configuracoes();

  const std::string senhaPFX = TextoEnviarNotaServico(parNota, "senha_certificado");
  if (!senhaPFX.empty()) {
    edtNumSerie = TextoEnviarNotaServico(parNota, "serie_certificado");
    if (!nfsex) {
      conf.Certificados().SetSenha(senhaPFX);
      conf.Certificados().SetDadosPFX(parNota.FieldByName("certificado").AsBytes());
    }
  } else {
    edtNumSerie = TextoEnviarNotaServico(par, "certificado");
    if (!nfsex) conf.Certificados().SetNumeroSerie(edtNumSerie);
  }
  if (parNota.Active() && !parNota.IsEmpty() &&
      !parNota.FieldByName("vencimento_cerficado").IsNull())
    vencimento = parNota.FieldByName("vencimento_cerficado").AsDateTime();
  else if (par.Active() && !par.IsEmpty())
    vencimento = par.FieldByName("venc_certificado").AsDateTime();

  timeout = ini.ReadString("GeralServico", "TimeOut", "5000");
  cbFormaEmissao = ini.ReadString("GeralServico", "FormaEmissao", "Normal on-line");
  cbAmbiente = ini.ReadString("WebServiceServico", "Ambiente", "Teste");
  cbDanfe = ini.ReadString("GeralServico", "DANFE", "Paisagem") == "Retrato" ? "Retrato" : "Paisagem";
  hostMT = ini.ReadString("NFSeMT", "Host", "");
  portaMT = ini.ReadInteger("NFSeMT", "Porta", 8080);
  esquemaMT = ini.ReadString("NFSeMT", "Esquema", "http");

  conf.Certificados().SetVerificarValidade(true);
  std::string pasta = pastaPrograma_ + "NFSE/";
  conf.Arquivos().SetAdicionarLiteral(true);
  conf.Arquivos().SetEmissaoPathNFSe(true);
  conf.Arquivos().SetPathCan(pasta);
  conf.Arquivos().SetPathNFSe(pasta);
  conf.Arquivos().SetPathRPS(pasta);
  conf.Arquivos().SetPathSalvar(pasta);
  conf.Arquivos().SetPathSchemas(TextoEnviarNotaServico(parNota, "arquivo_schemas"));
  // The printed form of the older component, unless the company issues through NFSEX.
  if (auto* form = dynamic_cast<printing::TRUViNFSeDANFSeClass*>(nfse_->DANFSE());
      form != nullptr && !nfsex) {
    form->PrestLogo = TextoEnviarNotaServico(par, "logo2");
    form->Logo = TextoEnviarNotaServico(parNota, "logo_prefeitura");
    form->Prefeitura = TextoEnviarNotaServico(parNota, "nomeprefeitura");
    form->SetPathPDF(pasta);
    form->Email = TextoEnviarNotaServico(par, "email");
    form->Sistema = kSistemaImpresso;
    form->Usuario = TextoEnviarNotaServico(par, "fantasia");
    form->Site = common::Settings().SiteFabricante();
    form->MargemInferior = 8;
    form->MargemSuperior = 8;
    form->MargemEsquerda = 6;
    form->MargemDireita = 5;
  }
  conf.Geral().SetPathIniCidades(TextoEnviarNotaServico(parNota, "arquivo_ini"));
  conf.Geral().SetPathIniProvedor(TextoEnviarNotaServico(parNota, "arquivo_ini"));
  nfse_legacy::TEmitenteConfNFSe& e = conf.Geral().Emitente();
  e.CNPJ = rtl::OnlyNumber(TextoEnviarNotaServico(par, "cnpj"));
  e.InscMun = rtl::OnlyNumber(TextoEnviarNotaServico(par, "insc_municipal"));
  e.RazSocial = TextoEnviarNotaServico(par, "razao");
  e.WebUser = TextoEnviarNotaServico(parNota, "userweb");
  e.WebSenha = TextoEnviarNotaServico(parNota, "senhaweb");

  // A setting the dialog does not know must not send to the wrong environment.
  if (cbAmbiente == "Producao")
    conf.WebServices().SetAmbiente(dfe::taProducao);
  else if (cbAmbiente == "Teste")
    conf.WebServices().SetAmbiente(dfe::taHomologacao);
  else
    throw rtl::Exception("Ambiente inválido em ERP.INI: " + cbAmbiente);
  conf.WebServices().SetQuebradeLinha(";");
  LeContaEmailNota(parNota, email);
  ZORiDudi1 = ContaSMTP(email);
  uf_ = rtl::UpperCase(TextoEnviarNotaServico(par, "uf"));
  cidcod_ = TextoEnviarNotaServico(par, "cidcod");
  metodoEnvio_ = Inteiro(parNota, "metodo_envio");
  conf.Geral().SetCodigoMunicipio(rtl::StrToIntDef(rtl::Trim(cidcod_), 0));
  conf.WebServices().SetTimeOut(rtl::StrToIntDef(rtl::Trim(timeout), 5000));
  lblSchemas = conf.Geral().xProvedor();
}

std::string TForm_EnviarNotaServico::GravarConfiguracao() {
  try {
    rtl::TMemIniFile ini(pastaPrograma_ + "ERP.INI");
    ini.WriteString("Certificado", "Vencimento",
                    rtl::FormatDateTime("dd/mm/yyyy", vencimento, rtl::TFormatSettings::Brazil()));
    ini.WriteString("Certificado", "NumSerie", edtNumSerie);
    ini.WriteString("GeralServico", "DANFE", cbDanfe);
    ini.WriteString("GeralServico", "FormaEmissao", cbFormaEmissao);
    ini.WriteString("WebServiceServico", "Ambiente", cbAmbiente);
    ini.WriteString("WebService", "Ambiente", cbAmbiente);
    ini.WriteString("GeralServico", "TimeOut", timeout);
    ini.UpdateFile();
    GravaContaEmailNota(common::CADNFE().qparametros_nota, email);
  } catch (const rtl::Exception& e) {
    return "Falha ao salvar as configurações: " + e.Message;
  }
  Avisar("Configurações salvas com sucesso!");
  return "";
}

// --- The RPS -------------------------------------------------------------------------------

bool TForm_EnviarNotaServico::MontaRPS() {
  common::TCADNFE& m = common::CADNFE();
  _abortado = false;
  try {
    if (!m.nota.Active()) m.nota.Open();
    if (m.nota.IsEmpty()) {
      Avisar("Atenção! Não foram encontrados registro para a nota " + numero + " série ");
      m.nota.Close();
      return false;
    }
    if (m.nota.FieldByName("natureza").AsInteger() == 0) {
      Avisar("Atenção! A natureza da operação não está definida na nota.");
      m.nota.Close();
      return false;
    }
    const db::TQuery& nota = m.nota;
    const db::TQuery& par = m.qparametros;
    nfse_legacy::TNotasFiscais& notas = nfse_->NotasFiscais();
    notas.Clear();
    std::string lote = TextoEnviarNotaServico(par, "loteservico");
    if (rtl::StrToIntDef(lote, 0) == 0) lote = "1";
    notas.SetNumeroLote(lote);
    notas.SetTransacao(true);
    TNFSe& n = notas.Add().NFSe();
    const int codigoNota = nota.FieldByName("codigo").AsInteger();
    n.InfID.ID = std::to_string(codigoNota);
    std::string rps = TextoEnviarNotaServico(nota, "nota");
    if (rtl::StrToIntDef(rtl::Trim(rps), 0) == 0)
      rps = common::ProximoNumeroNota("1", TextoEnviarNotaServico(nota, "serie"), codigoNota, _empresa);
    n.IdentificacaoRps.Numero = rps;
    n.IdentificacaoRps.Serie = TextoEnviarNotaServico(nota, "serie");
    n.IdentificacaoRps.Tipo = nfse_legacy::trRPS;
    n.DataEmissao = rtl::Date();
    n.DataEmissaoRps = rtl::Date();
    const int servico = rtl::StrToIntDef(
        common::ExecutaSQL("select servico from naturezanota where codigo = :codigo", "C",
                           {{"codigo", nota.FieldByName("natureza").AsInteger()}}),
        0);
    n.NaturezaOperacao = static_cast<nfse_legacy::TnfseNaturezaOperacao>(servico);
    n.RegimeEspecialTributacao =
        static_cast<nfse_legacy::TnfseRegimeEspecialTributacao>(Inteiro(par, "regimetributacaoservico"));
    n.OptanteSimplesNacional = Inteiro(par, "tipoempresa") != 0 ? nfse_legacy::snNao : nfse_legacy::snSim;
    n.IncentivadorCultural = static_cast<nfse_legacy::TnfseSimNao>(Inteiro(par, "insentivocultural"));
    n.Producao = cbAmbiente == "Producao" ? nfse_legacy::snSim : nfse_legacy::snNao;
    n.Status = TextoEnviarNotaServico(nota, "status") == "C" ? nfse_legacy::srCancelado : nfse_legacy::srNormal;

    nfse_legacy::TValores& v = n.Servico.Valores;
    v.ValorServicos = rtl::Currency(Decimal(nota, "totalservico"));
    v.ValorPis = rtl::Currency(Decimal(nota, "totalpis"));
    v.ValorCofins = rtl::Currency(Decimal(nota, "totalcofins"));
    v.ValorInss = rtl::Currency(Decimal(nota, "totalinss"));
    v.ValorIr = rtl::Currency(Decimal(nota, "totalir"));
    v.ValorCsll = rtl::Currency(Decimal(nota, "totcsll"));
    v.DescontoIncondicionado = rtl::Currency(Decimal(nota, "valordesconto"));
    const std::string sit = TextoEnviarNotaServico(nota, "situacaotributaria");
    v.IssRetido = sit == "2" ? nfse_legacy::stNormal
                             : sit == "3" ? nfse_legacy::stSubstituicao : nfse_legacy::stRetencao;
    v.BaseCalculo = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;
    double aliquota = Decimal(nota, "aliquotaiss");
    if (rtl::Trim(cidcod_) == "4106902") aliquota /= 100;  // the municipality takes a fraction
    // A fraction keeps four places: 2.5 % is 0.025, not 0.03.
    v.Aliquota = aliquota >= 1 ? common::ArredondaValor(2, aliquota)
                               : std::round(aliquota * 10000) / 10000;
    v.ValorIss = rtl::Currency(Decimal(nota, "valorissqn"));
    v.ValorIssRetido = v.IssRetido == nfse_legacy::stNormal
                           ? rtl::Currency()
                           : rtl::Currency(common::ArredondaValor(2, Decimal(nota, "valorissqn")));
    v.ValorLiquidoNfse = v.ValorServicos - v.ValorPis - v.ValorCofins - v.ValorInss - v.ValorIr -
                         v.ValorCsll - v.OutrasRetencoes - v.ValorIssRetido -
                         v.DescontoIncondicionado - v.DescontoCondicionado;
    std::string ctm = TextoEnviarNotaServico(par, "codigotributacaomunicipio");
    n.Servico.CodigoTributacaoMunicipio = ctm.empty() ? "0" : ctm;
    std::string cnae = TextoEnviarNotaServico(par, "cnae");
    n.Servico.CodigoCnae = cnae.empty() ? "0" : cnae;
    n.Servico.CodigoMunicipio = cidcod_;
    n.Servico.ExigibilidadeISS =
        static_cast<nfse_legacy::TnfseExigibilidadeISS>(Inteiro(par, "exigibilidadeiss"));
    const std::string resp = TextoEnviarNotaServico(nota, "respretencao");
    n.Servico.ResponsavelRetencao =
        (resp == "2" || resp.empty()) ? nfse_legacy::rtPrestador : nfse_legacy::ptTomador;
    n.Servico.MunicipioIncidencia = rtl::StrToIntDef(rtl::Trim(cidcod_), 0);

    bool abortado = false;
    n.Servico.Discriminacao = MontaRPSItens(abortado);
    if (abortado) {
      _abortado = true;
      return true;
    }
    n.Servico.Discriminacao += TextoEnviarNotaServico(nota, "dadosadicionais");

    n.Prestador.Cnpj = common::SoNumeros(TextoEnviarNotaServico(par, "cnpj"));
    n.Prestador.InscricaoMunicipal = common::SoNumeros(TextoEnviarNotaServico(par, "insc_municipal"));
    n.Prestador.InscricaoEstadual = common::SoNumeros(TextoEnviarNotaServico(par, "insc_estadual"));
    n.PrestadorServico.Endereco.xMunicipio = TextoEnviarNotaServico(par, "cidade");
    nfse_legacy::TDadosTomador& t = n.Tomador;
    std::string doc = common::SoNumeros(TextoEnviarNotaServico(nota, "cnpj"));
    t.IdentificacaoTomador.CpfCnpj = doc.empty() ? "00000000000" : doc;
    if (!rtl::Trim(TextoEnviarNotaServico(nota, "inscricao")).empty())
      t.IdentificacaoTomador.InscricaoEstadual = common::SoNumeros(TextoEnviarNotaServico(nota, "inscricao"));
    if (!rtl::Trim(TextoEnviarNotaServico(nota, "ins_municipal")).empty())
      t.IdentificacaoTomador.InscricaoMunicipal = common::SoNumeros(TextoEnviarNotaServico(nota, "ins_municipal"));
    t.RazaoSocial = TextoEnviarNotaServico(nota, "razao");
    t.Endereco.Endereco = TextoEnviarNotaServico(nota, "logradouro");
    t.Endereco.Numero = TextoEnviarNotaServico(nota, "num");
    t.Endereco.Complemento = TextoEnviarNotaServico(nota, "complemento");
    t.Endereco.Bairro = TextoEnviarNotaServico(nota, "bairro");
    t.Endereco.CodigoMunicipio = TextoEnviarNotaServico(nota, "cidade");
    t.Endereco.UF = TextoEnviarNotaServico(nota, "ufclie");
    t.Endereco.CEP = common::SoNumeros(TextoEnviarNotaServico(nota, "cep"));
    t.Contato.Telefone = TextoEnviarNotaServico(nota, "fone1");
    std::string email = TextoEnviarNotaServico(nota, "email");
    if (email.find(';') != std::string::npos) email = email.substr(0, email.find(';'));
    t.Contato.Email = email;
    m.itens.Close();
    return true;
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const std::exception& e) {
    Avisar(std::string("Erro ao gerar nota para envio: ") + e.what());
    throw rtl::EAbort("Erro ao gerar nota para envio: " + std::string(e.what()));
  }
}

std::string TForm_EnviarNotaServico::MontaRPSItens(bool& abortado) {
  common::TCADNFE& m = common::CADNFE();
  const db::TQuery& par = m.qparametros;
  TNFSe& n = nfse_->NotasFiscais().Items(0).NFSe();
  std::string texto;
  m.qordem.Close();
  m.qordem.ParamByName("pedido").SetAsInteger(m.nota.FieldByName("movimento").AsInteger());
  m.qordem.Open();
  if (Inteiro(m.qordem, "codigo") > 0)
    texto = " OS: " + TextoEnviarNotaServico(m.qordem, "codigo") + " " + TextoEnviarNotaServico(m.qordem, "nomeproduto") +
            " MARCA: " + TextoEnviarNotaServico(m.qordem, "descmarca") + " MODELO: " + TextoEnviarNotaServico(m.qordem, "descmodelo") +
            " SERIE: " +
            TextoEnviarNotaServico(m.qordem, "serie") + " PATRIMONIO: " + TextoEnviarNotaServico(m.qordem, "patrimonio") +
            " ID: " + TextoEnviarNotaServico(m.qordem, "identificacao") + ";";
  const bool semValor = Inteiro(par, "item_semvalor_notaservico") != 0;
  if (semValor)
    texto += common::Epacaos("QTDE", 2, "E", ".") + "." + common::Epacaos("DESCRICAO", 130, "E", ".") + ";";
  else
    texto += common::Epacaos("QT", 2, "E", ".") + "." + common::Epacaos("DESCRICAO", 65, "E", ".") +
             "." + common::Epacaos("VALOR UNIT", 12, "D", ".") + "." +
             common::Epacaos("DESCONTO", 8, "D", ".") + "." +
             common::Epacaos("VALOR TOTAL", 12, "D", ".") + ";";

  double federal = 0, municipal = 0;
  std::string fonte;
  m.itens.Close();
  m.itens.Open();
  bool primeiro = true;
  for (m.itens.First(); !m.itens.Eof(); m.itens.Next()) {
    const db::TQuery& it = m.itens;
    m.qibpt.Close();
    m.qibpt.ParamByName("ncm").SetAsString(TextoEnviarNotaServico(it, "ncm"));
    m.qibpt.ParamByName("ex").SetAsString(TextoEnviarNotaServico(it, "ex"));
    m.qibpt.ParamByName("empresa").SetAsInteger(_empresa);
    m.qibpt.Open();
    const double total = Decimal(it, "total");
    const int origem = rtl::StrToInt(rtl::Trim(TextoEnviarNotaServico(it, "origem_mercadoria")).empty()
                                         ? "0"
                                         : rtl::Trim(TextoEnviarNotaServico(it, "origem_mercadoria")));
    const bool nacional = origem == 0 || origem == 3 || origem == 4 || origem == 5;
    federal += total * Decimal(m.qibpt, nacional ? "aliquota_nacional" : "aliquota_importada") / 100;
    municipal += total * Decimal(m.qibpt, "aliquota_municipal") / 100;
    fonte = TextoEnviarNotaServico(m.qibpt, "fonte").empty() ? ""
                                            : "Fonte: " + TextoEnviarNotaServico(m.qibpt, "fonte") + " " +
                                                  TextoEnviarNotaServico(par, "uf") + "   " + TextoEnviarNotaServico(m.qibpt, "chave");

    const double quantidade = Decimal(it, "quantidade");
    const double valor = Decimal(it, "valor");
    const double desconto = Decimal(it, "desconto");
    if (Moeda(common::ArredondaValor(2, quantidade * valor - desconto)) != Moeda(total)) {
      const std::string msg = "Atenção! O total do item " + TextoEnviarNotaServico(it, "nomeproduto") +
                              " está incorreto! Favor recalcular a nota para poder continuar! ";
      Avisar(msg);
      abortado = true;
      return texto;
    }
    std::string situacao, observacao;
    const int tipoPedido = Inteiro(par, "tipopedido");
    const bool controlaLote = TextoEnviarNotaServico(par, "controlalote") == "S";
    if (tipoPedido == 14 && !controlaLote) {
      situacao = TextoEnviarNotaServico(it, "descsituacao");
      observacao = TextoEnviarNotaServico(it, "observacao") + ";";
    } else if (tipoPedido == 14) {
      situacao = TextoEnviarNotaServico(it, "observacao");
    } else {
      observacao = TextoEnviarNotaServico(it, "observacao") + ";";
    }
    std::string item = TextoEnviarNotaServico(it, "descproduto");
    if (item.empty()) item = TextoEnviarNotaServico(it, "nomeproduto");
    if (!situacao.empty()) item += " " + situacao;
    if (Inteiro(par, "mesanoreferencia") == 1)
      item += " Ref mês " + rtl::FormatDateTime("mm/yyyy", n.DataEmissao);
    const std::string qtd = rtl::FloatToStr(quantidade, rtl::TFormatSettings::Brazil());
    if (semValor)
      texto += common::Epacaos(qtd, 2, "E", ".") + "." + common::Epacaos(item, 130, "E", ".") + ";" +
               observacao;
    else
      texto += common::Epacaos(qtd, 2, "E", ".") + "." + common::Epacaos(item, 65, "E", ".") + "." +
               common::Epacaos(Moeda(valor), 12, "D", ".") + "." +
               common::Epacaos(Moeda(desconto), 8, "D", ".") + "." +
               common::Epacaos(Moeda(total), 12, "D", ".") + ";" + observacao;
    if (!observacao.empty()) observacao.pop_back();
    if (primeiro) n.Servico.ItemListaServico = TextoEnviarNotaServico(it, "class_fiscal");
    primeiro = false;
    nfse_legacy::TItemServicoCollectionItem& s = n.Servico.ItemServico.New();
    s.ItemListaServico = TextoEnviarNotaServico(it, "class_fiscal");
    s.Descricao = item + " " + observacao;
    // The item keeps its quantity's decimals; only the line's text shows it cut.
    s.Quantidade = rtl::Currency(quantidade);
    s.ValorUnitario = rtl::Currency(valor);
    s.ValorTotal = rtl::Currency(total);
    s.Tributavel = nfse_legacy::snSim;
    n.Servico.CodigoCnae = TextoEnviarNotaServico(par, "cnae").empty() ? "0" : TextoEnviarNotaServico(par, "cnae");
  }
  if (Inteiro(m.nota, "mostratributosnota") == 1 && !fonte.empty())
    texto += "Trib aprox R$: " + Moeda(federal) + " Federal e " + Moeda(municipal) +
             " pelos Serviços " + fonte;
  m.qparcelas.Close();
  m.qparcelas.ParamByName("nota").SetAsInteger(m.nota.FieldByName("codigo").AsInteger());
  m.qparcelas.Open();
  texto += "FORMA PAGTO: ; ";
  for (m.qparcelas.First(); !m.qparcelas.Eof(); m.qparcelas.Next())
    texto += " " + TextoEnviarNotaServico(m.qparcelas, "parcela") + " VENC " +
             rtl::FormatDateTime("dd-mm-yyyy", m.qparcelas.FieldByName("vencimento").AsDateTime()) +
             " R$" + Moeda(Decimal(m.qparcelas, "valor")) + "; ";
  m.qparcelas.Close();
  return texto;
}

// --- Life cycle and screen actions ---------------------------------------------------------

void TForm_EnviarNotaServico::FormShow() {
  numeroLote.clear();
  LerConfiguracao();
  ConsultarHabilitado = GerarXMLHabilitado = Tag == 2;
  if (!notas_receber.empty()) Button4Click();
}

void TForm_EnviarNotaServico::FormActivate() {
  if (passou_) return;
  passou_ = true;
  if (consultando) {
    common::TCADNFE& m = common::CADNFE();
    m.nota.Close();
    m.nota.Open();
    ConsultaLoteRPS(true);
  } else if (enviardireto) {
    EnviarLoteRPS();
  } else {
    return;
  }
  if (enviardireto) Timer1.SetEnabled(true);
}

void TForm_EnviarNotaServico::ShowModal() {
  Exibido = true;
  if (complementos_->MostraModal(*this)) return;
  FormShow();
  FormActivate();
}

void TForm_EnviarNotaServico::Close() {
  Timer1.SetEnabled(false);
  if (fechado_) return;
  fechado_ = true;
  common::TCADNFE& m = common::CADNFE();
  m.qparametros.Close();
  m.qparametros_nota.Close();
  if (OnClose) OnClose();
}

bool TForm_EnviarNotaServico::PagevisualChanging(int nova) {
  if (nova != pgConfiguracoes) return true;
  if (common::Cad()._usuario_tecnico != "N") return true;
  // The maker's own database opens the settings to its support staff.
  if (rtl::UpperCase(common::Cad().erp.Database) == "TRAVENQUIST") return true;
  return common::LiberaUsuarioTecnico();
}

void TForm_EnviarNotaServico::Button2Click() {
  common::TCADNFE& m = common::CADNFE();
  // Service notes only: the dialog works on tipo 1 everywhere else too.
  const std::string cod = common::ExecutaSQL(
      "select codigo from nota where nota = :numero and tipo = 1 order by codigo desc limit 1", "C",
      {{"numero", rtl::Trim(numero)}});
  if (cod.empty()) {
    Avisar("Nota de serviço " + numero + " não encontrada.");
    return;
  }
  m._cod_nota = cod;
  codigo = cod;
  m.nota.Close();
  m.nota.Open();
  chave = TextoEnviarNotaServico(m.nota, "chave_nfe");
  lserie = "Série: " + TextoEnviarNotaServico(m.nota, "serie");
  lnome = "Nome: " + TextoEnviarNotaServico(m.nota, "razao");
  lsituacao = "Situação: " + TextoEnviarNotaServico(m.nota, "situacao");
  ldata = "Data: " + rtl::FormatDateTime("dd/mm/yyyy", m.nota.FieldByName("data").AsDateTime());
  lvalor = "Valor: " + Moeda(m.nota.FieldByName("total").AsFloat());
}

void TForm_EnviarNotaServico::sbtnGetCertClick() {
  const rtl::TMemIniFile ini(pastaPrograma_ + "ERP.INI");
  dfe::TDFeSSL& ssl = nfse_->SSL();
  ssl.SetStoreName(ini.ReadString("Certificado", "Pasta", pastaPrograma_ + "certificados"));
  ssl.LerCertificadosStore();
  std::vector<TCertificadoPasta> lista;
  dfe::TListaCertificados& certificados = ssl.ListaCertificados();
  for (int i = 0; i < certificados.Count(); ++i) {
    const dfe::TDadosCertificado& c = certificados.Items(i);
    lista.push_back({c.NumeroSerie(), c.RazaoSocial(), c.DataVenc()});
  }
  if (lista.empty()) {
    Avisar("Nenhum certificado encontrado na pasta " + ssl.StoreName());
    return;
  }
  std::string serie;
  if (!complementos_->SelecionaCertificado(lista, serie) || serie.empty()) return;
  ssl.SetNumeroSerie(serie);
  ssl.CarregarCertificado();
  edtNumSerie = serie;
  vencimento = ssl.CertDataVenc();
}

void TForm_EnviarNotaServico::btnSalvarConfigClick() {
  const std::string erro = GravarConfiguracao();
  if (!erro.empty()) {
    Avisar(erro);
    return;
  }
  LerConfiguracao();
}

void TForm_EnviarNotaServico::btnGerarXMLNFeClick() {
  common::TCADNFE& m = common::CADNFE();
  try {
    if (common::LeParametrizacao("NFSEX", _empresa) == "S") {
      // The send dialog's own build, unshown; what it saved is what the memo shows.
      struct TAguarde {
        TAguarde() { common::MostraAguarde("Gerando XML..."); }
        ~TAguarde() { common::FechaAguarde(); }
      };
      std::string motivo;
      bool gerado = false;
      {
        const TAguarde aguarde;
        gerado = GeraXMLNFSeX(motivo);
      }
      if (!gerado)
        throw rtl::Exception(motivo.empty() ? std::string("o XML não foi gerado.") : motivo);
      return;
    }
    if (!MontaRPS()) return;
    // A wrong item total must not reach a stored XML.
    if (_abortado) throw rtl::Exception("O total de um item da nota está incorreto.");
    SalvarRps();
    nfse_legacy::NotaFiscal& n = nfse_->NotasFiscais().Items(0);
    MemoResp = n.XMLOriginal();
    if (complementos_->Pergunta("Deseja importar o XML para a nota?",
                                "Importar o arquivo XML para nota"))
      Executar("update nota set nfe_xml = :xml where codigo = :codigo",
               {{"xml", n.XMLOriginal()}, {"codigo", rtl::StrToIntDef(rtl::Trim(m._cod_nota), 0)}});
  } catch (const std::exception& e) {
    Avisar(std::string("Erro ao gerar o XML da Nota Fiscal Eletrônica. Erro:") + e.what());
  }
  m.nota.Close();
  m.itens.Close();
}

void TForm_EnviarNotaServico::btnCancNFClick() {
  std::string codigoCancelamento;
  if (!complementos_->PedeCodigoCancelamento(codigoCancelamento)) return;
  CancelarNFSe(codigoCancelamento);
}

// --- Hand-over ----------------------------------------------------------------------------

namespace {

RespostaEnvioDFe EntregaNotaServico(int movimento, const std::string& codigo,
                                    bool naomostratela, bool consulta, bool imprimir,
                                    const std::string& pastaPrograma,
                                    IComplementosNotaServico* complementos,
                                    IComplementosEnviarDFe* complementosDFe) {
  common::TCADNFE& m = common::CADNFE();
  m._cod_nota = codigo;
  const int empresa = rtl::StrToIntDef(
      common::ExecutaSQL("select empresa from nota where codigo = :codigo", "C",
                         {{"codigo", rtl::StrToIntDef(rtl::Trim(codigo), 0)}}),
      common::Cad()._empresa);
  if (common::LeParametrizacao("NFSEX", empresa) != "N") {
    TForm_EnviarDFe dfe(complementosDFe);
    dfe.PastaPrograma = pastaPrograma;
    dfe.acao = consulta ? "consultar" : "enviar";
    dfe.ModeloNota = "NFSE";
    dfe.enviardireto = naomostratela;
    if (!consulta) dfe.imprimir = imprimir;
    dfe.ShowModal();
    RespostaEnvioDFe r = dfe.resposta;
    // A send that ended on an error the dialog only showed has no answer: it did not go out.
    if (!consulta && r.retCod == kRetNadaExecutado && rtl::Trim(r.retMsg).empty()) {
      r.retCod = kRetFalha;
      r.retMsg = "Nota de serviço " + codigo + " não enviada: o envio terminou sem resposta.";
    }
    return r;
  }
  TForm_EnviarNotaServico f(pastaPrograma, complementos);
  f.Tag = 2;
  f.enviardireto = naomostratela;
  f.consultando = consulta && naomostratela;
  f.vaiimprimir = false;
  f.movimento = movimento;
  f.codigo = codigo;
  f.ShowModal();
  return {f.retCod, f.retTitulo, f.retMsg};
}

}  // namespace

RespostaEnvioDFe enviaNotaServico(int movimento, const std::string& codigo, bool naomostratela,
                                  bool imprimir, const std::string& pastaPrograma,
                                  IComplementosNotaServico* complementos,
                                  IComplementosEnviarDFe* complementosDFe) {
  return EntregaNotaServico(movimento, codigo, naomostratela, false, imprimir, pastaPrograma,
                            complementos, complementosDFe);
}

RespostaEnvioDFe consultaNotaServico(int movimento, const std::string& codigo,
                                     bool naomostratela, const std::string& pastaPrograma,
                                     IComplementosNotaServico* complementos,
                                     IComplementosEnviarDFe* complementosDFe) {
  return EntregaNotaServico(movimento, codigo, naomostratela, true, false, pastaPrograma,
                            complementos, complementosDFe);
}

RespostaEnvioDFe TEntregaNotaServico::Envia(int movimento, const std::string& codigo,
                                            bool naomostratela, bool imprimir) {
  return enviaNotaServico(movimento, codigo, naomostratela, imprimir, pastaPrograma_,
                          complementos_, complementosDFe_);
}

RespostaEnvioDFe TEntregaNotaServico::Consulta(int movimento, const std::string& codigo,
                                               bool naomostratela) {
  return consultaNotaServico(movimento, codigo, naomostratela, pastaPrograma_, complementos_,
                             complementosDFe_);
}

// --- Fixed route of MT ---------------------------------------------------------------------

mt::TRotaMT TForm_EnviarNotaServico::RotaMT() const {
  const nfse_legacy::TEmitenteConfNFSe& e = nfse_->Configuracoes().Geral().Emitente();
  mt::TRotaMT rota;
  rota.host = hostMT;
  rota.porta = portaMT;
  rota.esquema = esquemaMT;
  rota.usuario = rtl::OnlyNumber(e.CNPJ);
  rota.senha = e.WebSenha;
  rota.timeoutMs = rtl::StrToIntDef(rtl::Trim(timeout), 5000);
  return rota;
}

std::string TForm_EnviarNotaServico::ValorTagMT(const std::string& xml, const std::string& tag) {
  bool achou = false;
  std::string valor = mt::ValorTag(xml, tag, achou);
  if (!achou) Avisar("Não foi encontrado o parâmetro: " + tag);
  return valor;
}

std::string TForm_EnviarNotaServico::PrepararRpsMT() {
  nfse_legacy::TNotasFiscais& notas = nfse_->NotasFiscais();
  notas.GerarNFSe();
  nfse_legacy::NotaFiscal& n = notas.Items(0);
  n.GravarXML(n.NFSe().InfID.ID + "-NFs.xml", nfse_->Configuracoes().Arquivos().PathSalvar());
  std::string rps = n.XMLOriginal();
  static const std::string kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  for (std::size_t p = rtl::UpperCase(rps).find(rtl::UpperCase(kDeclaracao)); p != std::string::npos;
       p = rtl::UpperCase(rps).find(rtl::UpperCase(kDeclaracao), p))
    rps.erase(p, kDeclaracao.size());
  // Each send draws a lote number of its own; the query asks for the last one.
  static std::mt19937 sorteio(static_cast<unsigned>(
      std::chrono::steady_clock::now().time_since_epoch().count()));
  numeroLote = std::to_string(std::uniform_int_distribution<int>(0, 2147483646)(sorteio));
  rps = mt::AlteraTag(rps, "LOTE", numeroLote);
  rps = mt::AlteraTag(rps, "HORAEMISSAO",
                      rtl::IntToStr(rtl::StrToIntDef(rtl::FormatDateTime("h", rtl::Now()), 0)));
  rps = mt::AlteraTag(rps, "SITUACAO", "1");
  return mt::AlteraTag(rps, "ATIVIDADE", "7.02");
}

bool TForm_EnviarNotaServico::EnviaLoteMT(const std::string& rps) {
  common::TCADNFE& m = common::CADNFE();
  if (!m.nota.Active()) m.nota.Open();
  const rtl::TDateTime data = m.nota.FieldByName("data").AsDateTime();
  const nfse_legacy::TEmitenteConfNFSe& e = nfse_->Configuracoes().Geral().Emitente();
  const std::string documento =
      mt::DocumentoEnvio(rtl::FormatDateTime("mm", data), rtl::FormatDateTime("yyyy", data),
                         rtl::OnlyNumber(e.InscMun), rps);
  const std::string resposta = mt::Trocar(RotaMT(), "1", documento);
  MemoLog = resposta;
  lerronota = resposta;
  return !resposta.empty();
}

std::string TForm_EnviarNotaServico::ConsultaLoteMT() {
  if (numeroLote.empty()) {
    Avisar("Você precisa enviar o lote de RPS primeiro.");
    return "";
  }
  const nfse_legacy::TEmitenteConfNFSe& e = nfse_->Configuracoes().Geral().Emitente();
  const std::string resposta =
      mt::Trocar(RotaMT(), "3", mt::DocumentoConsulta(rtl::OnlyNumber(e.InscMun), numeroLote));
  lerronota = resposta;
  const std::string decodificada = mt::DesescapaXML(resposta);
  MemoLog = resposta + "\r\r\r\r" + decodificada;
  const std::size_t inicio = decodificada.find("<Mensagem>");
  if (inicio == std::string::npos) return "";
  const std::size_t conteudo = inicio + std::string("<Mensagem>").size();
  const std::size_t fim = decodificada.find("</Mensagem>", conteudo);
  return fim == std::string::npos ? "" : decodificada.substr(conteudo, fim - conteudo);
}

// --- Send ----------------------------------------------------------------------------------

std::string TForm_EnviarNotaServico::SalvarRps() {
  nfse_legacy::TNotasFiscais& notas = nfse_->NotasFiscais();
  notas.GerarNFSe();
  try {
    notas.Assinar(true);
  } catch (const dfe::ERUViDFeException& e) {
    Log("Assinatura do RPS: " + e.Message);
  }
  nfse_legacy::NotaFiscal& n = notas.Items(0);
  n.GravarXML(n.NFSe().InfID.ID + "-NFs.xml", nfse_->Configuracoes().Arquivos().PathSalvar());
  return n.XMLAssinado().empty() ? n.XMLOriginal() : n.XMLAssinado();
}

void TForm_EnviarNotaServico::GravarAguardando(int codigoNota, const std::string& lote,
                                               const std::string& protocolo,
                                               const std::string& rps, const std::string& xml) {
  const int l = rtl::StrToIntDef(lote, 0);
  Executar(
      "update nota set status = 'A', loterps = :lote, nfe_recibo = :recibo, nfe_codstatus = :lote,"
      " nfe_protocolo = :protocolo, nota = :rps, nfe_xml = :xml where codigo = :codigo",
      {{"lote", l}, {"recibo", lote}, {"protocolo", protocolo}, {"rps", rps}, {"xml", xml},
       {"codigo", codigoNota}});
}

// --- The send journal ----------------------------------------------------------------------

namespace {

// Every exchange the component starts while this lives, in order: the last one's answer
// decides what the municipality holds.
class TTrocasNFSe {
public:
  explicit TTrocasNFSe(dfe::TRUViDFe& c) : c_(c), anterior_(c.OnAntesDeTransmitir()) {
    c_.SetOnAntesDeTransmitir([this](const std::string& s, const std::string& m) {
      if (anterior_) anterior_(s, m);
      servicos_.push_back(s);
    });
  }
  ~TTrocasNFSe() { c_.SetOnAntesDeTransmitir(anterior_); }
  TTrocasNFSe(const TTrocasNFSe&) = delete;
  TTrocasNFSe& operator=(const TTrocasNFSe&) = delete;
  std::string Ultima(const std::string& padrao) const {
    return servicos_.empty() ? padrao : servicos_.back();
  }

private:
  dfe::TRUViDFe& c_;
  dfe::TRUViDFeAntesDeTransmitir anterior_;
  std::vector<std::string> servicos_;
};

bool CanceladaNFSe(const TNFSe& n) {
  // Any cancellation mark counts, whatever year the cancellation is dated.
  return n.NfseCancelamento.DataHora != 0 || n.Cancelada == nfse_legacy::snSim ||
         n.Status == nfse_legacy::srCancelado;
}

void MensagensNFSe(const nfse_legacy::TMsgRetornoCollection& lista, TRespostaMunicipio& r) {
  for (int i = 0; i < lista.Count(); ++i) {
    const nfse_legacy::TMsgRetornoItem& m = lista.Items(i);
    if (m.Codigo == "L000" || m.Codigo == "A0000") continue;
    r.mensagens.emplace_back(m.Codigo, m.Mensagem);
  }
}

std::string TextoMensagens(const TRespostaMunicipio& r) {
  std::string t;
  for (const auto& [codigo, texto] : r.mensagens)
    t += (t.empty() ? "" : "; ") + (codigo.empty() ? texto : codigo + " - " + texto);
  return t;
}

// What exchange `servico` of the component brought back; `protocolo` the lote's receipt
// known before it.
TRespostaMunicipio RespostaDe(nfse_legacy::TRUViNFSe& c, const std::string& servico,
                              const std::string& protocolo) {
  nfse_legacy::TWebServices& ws = c.WebServices();
  TRespostaMunicipio r;
  r.protocolo = protocolo;
  const auto nota = [&] {
    nfse_legacy::TNotasFiscais& notas = c.NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i) {
      const nfse_legacy::NotaFiscal& n = notas.Items(i);
      if (!n.Confirmada() || n.NFSe().Numero.empty()) continue;
      r.numero = n.NFSe().Numero;
      r.cancelada = CanceladaNFSe(n.NFSe());
      return;
    }
  };
  const auto lista = [&](nfse_legacy::TNFSeWebService& op) {
    r.respondeu = !rtl::Trim(op.RetWS()).empty();
    if (op.RetornoNFSe()) MensagensNFSe(op.RetornoNFSe()->ListaNFSe().MsgRetorno, r);
    nota();
  };
  if (servico == "TNFSeEnviarLoteRPS") {
    nfse_legacy::TNFSeEnviarLoteRPS& op = ws.EnviarLoteRPS();
    r.respondeu = !rtl::Trim(op.RetWS()).empty();
    if (!op.Protocolo.empty()) r.protocolo = op.Protocolo;
    if (op.RetEnvLote()) MensagensNFSe(op.RetEnvLote()->InfRec().MsgRetorno, r);
  } else if (servico == "TNFSeEnviarSincrono") {
    nfse_legacy::TNFSeEnviarSincrono& op = ws.EnviarSincrono();
    if (!op.Protocolo.empty()) r.protocolo = op.Protocolo;
    if (op.NotaRetornada()) {
      lista(op);
    } else {
      r.respondeu = !rtl::Trim(op.RetWS()).empty();
      if (op.RetEnvLote()) MensagensNFSe(op.RetEnvLote()->InfRec().MsgRetorno, r);
    }
  } else if (servico == "TNFSeConsultarSituacaoLoteRPS") {
    nfse_legacy::TNFSeConsultarSituacaoLoteRPS& op = ws.ConsSitLoteRPS();
    r.respondeu = !rtl::Trim(op.RetWS()).empty();
    if (op.RetSitLote()) MensagensNFSe(op.RetSitLote()->InfSit().MsgRetorno, r);
  } else if (servico == "TNFSeConsultarLoteRPS") {
    lista(ws.ConsLote());
  } else if (servico == "TNFSeConsultarNFSeRPS") {
    lista(ws.ConsNFSeRps());
  }
  return r;
}

// The note of the list the NFS-e `numero` came back in (RespostaDe found it there).
const nfse_legacy::NotaFiscal& NotaRetornada(nfse_legacy::TNotasFiscais& notas,
                                             const std::string& numero) {
  for (int i = 0; i < notas.Count(); ++i)
    if (notas.Items(i).Confirmada() && notas.Items(i).NFSe().Numero == numero)
      return notas.Items(i);
  throw rtl::Exception("NFS-e " + numero + " não está na lista de notas.");
}

// The row as the journal's steps read it once claimed.
struct TLinhaServico {
  std::string status, rps, serie, lote, protocolo, xml, chave, numero;
  bool pendente = false;
};

TLinhaServico LeLinhaServico(int codigoNota) {
  db::TQuery q(&common::Cad().erp);
  q.SetSQL("select status, envio_pendente, nota, serie, nfe_recibo, loterps, nfe_protocolo,"
           " nfe_xml, chave_nfe, numero from nota where codigo = :codigo");
  q.ParamByName("codigo").SetAsInteger(codigoNota);
  q.Open();
  TLinhaServico l;
  if (q.IsEmpty())
    throw rtl::Exception("Nota de serviço " + std::to_string(codigoNota) + " não encontrada.");
  l.status = TextoEnviarNotaServico(q, "status");
  l.pendente = TextoEnviarNotaServico(q, "envio_pendente") == "S";
  l.rps = rtl::Trim(TextoEnviarNotaServico(q, "nota"));
  l.serie = TextoEnviarNotaServico(q, "serie");
  l.lote = rtl::Trim(TextoEnviarNotaServico(q, "nfe_recibo"));
  if (l.lote.empty() || l.lote == "0") l.lote = rtl::Trim(TextoEnviarNotaServico(q, "loterps"));
  l.protocolo = rtl::Trim(TextoEnviarNotaServico(q, "nfe_protocolo"));
  l.xml = TextoEnviarNotaServico(q, "nfe_xml");
  l.chave = TextoEnviarNotaServico(q, "chave_nfe");
  l.numero = TextoEnviarNotaServico(q, "numero");
  return l;
}

// A lote refused: the municipality holds nothing of it, so the row gets back what it had
// before the write-ahead, loses the receipt, and keeps the reasons.
void GravaRecusaNFSe(int codigoNota, const std::string& chave, const std::string& xml,
                     const std::string& motivo) {
  db::EmTransacao(common::Cad().erp, [&] {
    DesfazEnvioPendente(kEnvioNota, codigoNota, chave, xml);
    Executar("update nota set nfe_recibo = null, nfe_protocolo = null, nfe_codstatus = null,"
             " nfe_motivo = :motivo where codigo = :codigo",
             {{"motivo", motivo}, {"codigo", codigoNota}});
    Executar("update ct_receber set erro = :erro where cod_notaservico = :codigo",
             {{"erro", motivo}, {"codigo", codigoNota}});
  });
}

std::string ValorAssinatura(const std::string& xml) {
  const std::size_t a = xml.find("<SignatureValue>");
  const std::size_t b = xml.find("</SignatureValue>", a);
  return a == std::string::npos || b == std::string::npos ? "" : xml.substr(a, b - a);
}

}  // namespace

TDesfechoNFSe ClassificaRespostaNFSe(const TRespostaMunicipio& r) {
  if (!r.respondeu)
    return r.protocolo.empty() ? TDesfechoNFSe::SemResposta : TDesfechoNFSe::Aguardando;
  if (!r.numero.empty()) return r.cancelada ? TDesfechoNFSe::Cancelada : TDesfechoNFSe::Emitida;
  // The component may have read the texts without their accents.
  const auto alguma = [&](std::initializer_list<const char*> codigos,
                          std::initializer_list<const char*> textos) {
    for (const auto& [codigo, texto] : r.mensagens) {
      const std::string t = common::RemoveAcentos(texto);
      for (const char* c : codigos)
        if (codigo == c) return true;
      for (const char* p : textos)
        if (ContemSemCaixa(t, p)) return true;
    }
    return false;
  };
  if (alguma({"E10"}, {"RPS ja informado"})) return TDesfechoNFSe::Duplicada;
  if (alguma({}, {"aguardando processamento"})) return TDesfechoNFSe::Aguardando;
  if (alguma({"E92", "E86"}, {"nao encontrad", "inexistente"}))
    return TDesfechoNFSe::Desconhecida;
  if (!r.mensagens.empty()) return TDesfechoNFSe::Recusada;
  return r.protocolo.empty() ? TDesfechoNFSe::SemResposta : TDesfechoNFSe::Aguardando;
}

void TForm_EnviarNotaServico::Falha(const std::string& titulo, const std::string& mensagem) {
  retCod = -1;
  retTitulo = titulo;
  retMsg = mensagem;
  lerronota = mensagem;
  Log(titulo + ": " + mensagem);
}

bool TForm_EnviarNotaServico::TransmiteLote(int codigoNota, const std::string& lote,
                                            const std::string& rps,
                                            const std::string& armazenado) {
  common::TCADNFE& m = common::CADNFE();
  nfse_legacy::TNotasFiscais& notas = nfse_->NotasFiscais();
  nfse_legacy::TWebServices& ws = nfse_->WebServices();
  const bool reenvio = !armazenado.empty();
  const bool assincrono = metodoEnvio_ != 0;
  const TLinhaServico antes = LeLinhaServico(codigoNota);
  TTrocasNFSe trocas(*nfse_);
  std::string enviado;
  TEscritaAntecipada escrita(
      *nfse_, {assincrono ? "TNFSeEnviarLoteRPS" : "TNFSeEnviarSincrono"},
      [&](const std::string&, const std::string&) {
        const nfse_legacy::NotaFiscal& n = notas.Items(0);
        enviado = n.XMLAssinado().empty() ? n.XMLOriginal() : n.XMLAssinado();
        if (reenvio && ValorAssinatura(enviado) != ValorAssinatura(armazenado))
          throw rtl::Exception("RPS " + rps + " da nota de serviço " + std::to_string(codigoNota) +
                               " difere do armazenado: nada foi enviado.");
        db::EmTransacao(common::Cad().erp, [&] {
          GravaEnvioPendente(kEnvioNota, codigoNota, antes.chave, enviado,
                             {{"status", "A"},
                              {"nota", rps},
                              {"loterps", rtl::StrToIntDef(lote, 0)},
                              {"nfe_recibo", lote},
                              {"nfe_protocolo", TValorSQL()}});
          // The lote number is spent once it goes out; the RPS counter follows the RPS.
          if (!reenvio)
            Executar("update parametros set loteservico = loteservico + 1, numnota2 = :prox"
                     " where empresa = :empresa",
                     {{"prox", rtl::StrToIntDef(rps, 0) + 1}, {"empresa", _empresa}});
        });
      });
  std::string falha;
  try {
    if (reenvio)
      assincrono ? ws.Envia(lote) : ws.EnviaSincrono(lote);
    else
      assincrono ? nfse_->Enviar(lote, false) : nfse_->EnviarSincrono(lote, false);
  } catch (const rtl::Exception& e) {
    // Before the write-ahead nothing went out.
    if (!escrita.Gravada()) throw;
    falha = e.Message;
  }
  const std::string envio = assincrono ? "TNFSeEnviarLoteRPS" : "TNFSeEnviarSincrono";
  const TRespostaMunicipio r = RespostaDe(
      *nfse_, trocas.Ultima(envio),
      assincrono ? ws.EnviarLoteRPS().Protocolo : ws.EnviarSincrono().Protocolo);
  const std::string bruto = assincrono ? ws.EnviarLoteRPS().RetWS() : ws.EnviarSincrono().RetWS();
  memoRespWS = bruto;
  const std::string mensagens = TextoMensagens(r);
  const std::string cod = std::to_string(codigoNota);
  switch (ClassificaRespostaNFSe(r)) {
    case TDesfechoNFSe::Emitida: {
      const nfse_legacy::NotaFiscal& nota = NotaRetornada(notas, r.numero);
      const TNFSe& n = nota.NFSe();
      TResultadoEnvio e;
      e.numero = n.Numero;
      e.protocolo = n.Protocolo.empty() ? r.protocolo : n.Protocolo;
      e.codigo = n.CodigoVerificacao;
      e.situacao = n.Situacao;
      e.rps = n.IdentificacaoRps.Numero.empty() ? rps : n.IdentificacaoRps.Numero;
      e.dataRecebimento = n.DataEmissao;
      e.xml = nota.XMLNFSe();
      Label40 = "Nota Fiscal enviada com sucesso!";
      lerronota = "Numero: " + e.numero + "\rprotocolo: " + e.protocolo +
                  "\rcodigo verificação: " + e.codigo + "\rdata recebimento : " +
                  rtl::FormatDateTime("dd/mm/yyyy", e.dataRecebimento) + "\rsituacao : " +
                  e.situacao + "\ridentificacao rps : " + e.rps;
      db::EmTransacao(common::Cad().erp, [&] {
        Executar("update nota set status = 'F', numero = :numero, dataemissao = curdate(),"
                 " nota = :rps, nfe_recibo = '0', nfe_datarecibo = :data, nfe_codstatus = 100,"
                 " nfe_motivo = '', nfe_protocolo = :protocolo, chave_nfe = :chave,"
                 " nfe_digval = '', loterps = :lote, nfe_xml = :xml, envio_pendente = 'N'"
                 " where codigo = :codigo",
                 {{"numero", e.numero}, {"rps", e.rps},
                  {"data", TValorSQL::DataHora(e.dataRecebimento)}, {"protocolo", e.protocolo},
                  {"chave", e.codigo}, {"lote", rtl::StrToIntDef(lote, 0)}, {"xml", e.xml},
                  {"codigo", codigoNota}});
        PropagarNumero(codigoNota, e.numero);
      });
      MemoResp += e.xml;
      numero = e.numero;
      return true;
    }
    case TDesfechoNFSe::Aguardando:
      db::EmTransacao(common::Cad().erp, [&] {
        GravarAguardando(codigoNota, lote, r.protocolo, rps, enviado);
      });
      Log("Lote " + lote + " da nota " + cod + " aguardando processamento" +
          (falha.empty() ? "" : ": " + falha));
      lerronota =
          "Lote " + lote + " aguardando processamento: " + (falha.empty() ? mensagens : falha);
      // A resend is left to the next query: the lote it answers for is the stored one.
      if (!reenvio && rtl::Trim(cidcod_) != "4101804") {
        Pausa(Exibido ? 2000 : 0);
        ConsultaLoteRPSReservada(Exibido);
      }
      return false;
    case TDesfechoNFSe::Cancelada:
    case TDesfechoNFSe::Duplicada: {
      // The municipality holds this RPS: its query tells what became of it.
      Log("RPS " + rps + " da nota " + cod + " já informado na prefeitura: consultando.");
      std::string semNFSe;
      bool desconhecida = false;
      if (ConsultaPorRps(codigoNota, Exibido, semNFSe, desconhecida)) return true;
      Falha("Falha ao enviar nota " + m._cod_nota,
            "RPS " + rps + " já informado na prefeitura, NFS-e não encontrada: " + semNFSe);
      return false;
    }
    case TDesfechoNFSe::Recusada:
      // Nothing of it is held there: the row is as before the send, the reasons recorded.
      GravaRecusaNFSe(codigoNota, antes.chave, antes.xml, mensagens);
      MemoResp += (falha.empty() ? mensagens : falha) + "\r\n";
      Label40 = "Erro no envio da Nota Fiscal.";
      Falha("Falha ao enviar nota " + m._cod_nota, "Lote " + lote + " recusado: " + mensagens);
      return false;
    case TDesfechoNFSe::Desconhecida:
    case TDesfechoNFSe::SemResposta:
      break;
  }
  // Sent, its fate unknown: the row keeps what went out and its mark for the query.
  Label40 = "Erro no envio da Nota Fiscal.";
  Falha("Falha ao enviar nota " + m._cod_nota,
        "Lote " + lote + " da nota " + cod + " enviado sem resposta da prefeitura: " +
            (falha.empty() ? mensagens : falha));
  return false;
}

bool TForm_EnviarNotaServico::ConsultaPorRps(int codigoNota, bool exibirTela, std::string& falha,
                                             bool& desconhecida) {
  nfse_legacy::TNotasFiscais& notas = nfse_->NotasFiscais();
  nfse_legacy::TWebServices& ws = nfse_->WebServices();
  desconhecida = false;
  falha.clear();
  // The protocol of a lote sent from this list is not the NFS-e's: only the answer's counts.
  notas.Items(0).NFSe().Protocolo.clear();
  const TNFSe rpsLido = notas.Items(0).NFSe();
  try {
    nfse_->ConsultarNFSeporRps(rpsLido.IdentificacaoRps.Numero, rpsLido.IdentificacaoRps.Serie,
                               nfse_legacy::TipoRPSToStr(rpsLido.IdentificacaoRps.Tipo), "", 0);
  } catch (const rtl::Exception& e) {
    falha = e.Message;
  }
  const std::string bruto = ws.ConsNFSeRps().RetWS();
  if (exibirTela) {
    MemoResp = bruto;
    memoRespWS = bruto;
    lerronota = bruto;
    Label40 = "Retorno consulta por XML:";
  }
  const TRespostaMunicipio r = RespostaDe(*nfse_, "TNFSeConsultarNFSeRPS", "");
  const TDesfechoNFSe d = ClassificaRespostaNFSe(r);
  if (d != TDesfechoNFSe::Emitida && d != TDesfechoNFSe::Cancelada) {
    desconhecida = d == TDesfechoNFSe::Desconhecida;
    if (falha.empty()) falha = TextoMensagens(r);
    return false;
  }
  const nfse_legacy::NotaFiscal& nota = NotaRetornada(notas, r.numero);
  const TNFSe& n = nota.NFSe();
  const bool cancelada = uf_ == "MT" ? ContemSemCaixa(bruto, "NOTA CANCELADA") : CanceladaNFSe(n);
  if (!cancelada) {
    if (lerronota.empty())
      lerronota = "Retorno da Consulta por XML da nota fiscal: NOTA AUTORIZADA.";
    // The lote's protocol stays when the NFS-e does not carry one.
    db::EmTransacao(common::Cad().erp, [&] {
      Executar("update nota set status = 'F', numero = :numero, nota = :rps,"
               " dataemissao = :data, nfe_protocolo = coalesce(nullif(:protocolo, ''),"
               " nfe_protocolo), chave_nfe = :chave, nfe_motivo = '', nfe_codstatus = 100,"
               " nfe_xml = :xml, envio_pendente = 'N' where codigo = :codigo",
               {{"numero", n.Numero}, {"rps", n.IdentificacaoRps.Numero},
                {"data", TValorSQL::DataHora(n.DataEmissao)}, {"protocolo", n.Protocolo},
                {"chave", n.CodigoVerificacao}, {"xml", nota.XMLNFSe()}, {"codigo", codigoNota}});
      PropagarNumero(codigoNota, n.Numero);
    });
    numero = n.Numero;
  } else {
    if (lerronota.empty())
      lerronota = "Retorno da Consulta por XML da nota fiscal: NOTA CANCELADA.";
    db::EmTransacao(common::Cad().erp, [&] {
      Executar("update nota set status = 'C', numero = :numero, nota = :rps,"
               " dataemissao = :data, nfe_datacancelamento = :cancelamento,"
               " nfe_protocolocan = :codigocanc, nfe_motivo = :motivo, nfe_codstatus = 101,"
               " nfe_xml_cancelamento = :xml, envio_pendente = 'N' where codigo = :codigo",
               {{"numero", n.Numero}, {"rps", n.IdentificacaoRps.Numero},
                {"data", TValorSQL::DataHora(n.DataEmissao)},
                {"cancelamento", TValorSQL::DataHora(n.NfseCancelamento.DataHora)},
                {"codigocanc", n.NfseCancelamento.Pedido.CodigoCancelamento},
                {"motivo", n.MotivoCancelamento}, {"xml", nota.XMLNFSe()},
                {"codigo", codigoNota}});
      // A cancellation sent without its answer is settled with it.
      for (const TEventoPendente& p : EventosPendentes(kEnvioNota, codigoNota))
        ResolveEvento(kEnvioNota, p.evento.idEvento, 101, "Cancelamento registrado na prefeitura",
                      n.NfseCancelamento.Pedido.CodigoCancelamento, nota.XMLNFSe());
    });
  }
  if (exibirTela) MemoResp += nota.XMLNFSe();
  // Last: the mail reloads the notes list that `nota` belongs to.
  if (!cancelada && enviardireto) btnenviaemailClick();
  return true;
}

bool TForm_EnviarNotaServico::RecuperaLote(int codigoNota, bool exibirTela) {
  common::TCADNFE& m = common::CADNFE();
  nfse_legacy::TNotasFiscais& notas = nfse_->NotasFiscais();
  const TLinhaServico linha = LeLinhaServico(codigoNota);
  const std::string nome = "nota de serviço " + std::to_string(codigoNota);
  const std::string titulo = "Falha ao consultar nota " + m._cod_nota;
  // What went out is what is asked about and, when unknown there, sent again.
  if (rtl::Trim(linha.xml).empty())
    throw rtl::Exception("XML armazenado da " + nome + " ausente: o RPS " + linha.rps +
                         " foi enviado no lote " + linha.lote + " sem resposta registrada.");
  const auto carrega = [&] {
    notas.Clear();
    std::string porque;
    try {
      if (!notas.LoadFromString(linha.xml, false) || notas.Count() != 1 ||
          notas.Items(0).NFSe().IdentificacaoRps.Numero.empty())
        porque = "o RPS não pôde ser lido";
      else if (nfse_->Configuracoes().Geral().ConfigAssinar().RPS &&
               ValorAssinatura(notas.Items(0).XMLAssinado()).empty())
        porque = "o RPS não está assinado";
    } catch (const std::exception& e) {
      porque = e.what();
    }
    if (!porque.empty()) throw rtl::Exception("XML armazenado da " + nome + " inválido: " + porque);
  };
  carrega();

  std::string falha;
  bool desconhecida = false;
  if (ConsultaPorRps(codigoNota, exibirTela, falha, desconhecida)) return true;
  if (!desconhecida) {
    Falha(titulo, falha.empty() ? "sem resposta da prefeitura" : falha);
    return false;
  }
  if (!linha.protocolo.empty()) {
    // Not issued under that RPS: the lote's own query tells whether it waits or was refused.
    carrega();
    TTrocasNFSe trocas(*nfse_);
    try {
      nfse_->ConsultarLoteRps(linha.lote, linha.protocolo);
    } catch (const rtl::Exception& e) {
      falha = e.Message;
    }
    const TRespostaMunicipio r =
        RespostaDe(*nfse_, trocas.Ultima("TNFSeConsultarLoteRPS"), linha.protocolo);
    switch (ClassificaRespostaNFSe(r)) {
      case TDesfechoNFSe::Emitida:
      case TDesfechoNFSe::Cancelada:
      case TDesfechoNFSe::Duplicada:
        // Issued meanwhile: the query by RPS records it.
        carrega();
        if (ConsultaPorRps(codigoNota, exibirTela, falha, desconhecida)) return true;
        Falha(titulo, falha);
        return false;
      case TDesfechoNFSe::Recusada:
        // What the row held before that send is gone with the write-ahead.
        GravaRecusaNFSe(codigoNota, linha.chave, "", TextoMensagens(r));
        Falha(titulo, "Lote " + linha.lote + " recusado: " + TextoMensagens(r));
        return false;
      case TDesfechoNFSe::Desconhecida:
        break;
      case TDesfechoNFSe::Aguardando:
      case TDesfechoNFSe::SemResposta:
        Falha(titulo, falha.empty() ? "Lote " + linha.lote + " aguardando processamento" : falha);
        return false;
    }
  }
  if (uf_ == "MT") {
    Falha(titulo, "RPS " + linha.rps +
                      " desconhecido na prefeitura; a rota de MT não o envia de novo.");
    return false;
  }
  // Unknown there: the stored RPS goes again, under its lote and RPS number.
  Log("RPS " + linha.rps + " da " + nome + " desconhecido na prefeitura: enviado de novo no lote " +
      linha.lote + ".");
  carrega();
  return TransmiteLote(codigoNota, linha.lote, linha.rps, linha.xml);
}

void TForm_EnviarNotaServico::EnviarLoteRPS() {
  common::TCADNFE& m = common::CADNFE();
  nfse_legacy::TNotasFiscais& notas = nfse_->NotasFiscais();
  notas.Clear();
  Label40 = "Enviando a Nota Fiscal de Serviço Eletrônica ....por favor aguarde...";
  lerronota.clear();
  const int codigoNota = rtl::StrToIntDef(rtl::Trim(m._cod_nota), 0);
  TReservaEnvio reserva(kEnvioNota, codigoNota);
  if (!reserva.Obtida()) {
    Label40 = "Erro no envio da Nota Fiscal.";
    Falha("Falha ao enviar nota " + m._cod_nota,
          reserva.TextoEmUso("Nota de serviço " + m._cod_nota));
    return;
  }
  // Read again once claimed: another sender may have settled it meanwhile.
  const TLinhaServico linha = LeLinhaServico(codigoNota);
  if (linha.status == "F" || linha.status == "C") {
    Falha("Falha ao enviar nota " + m._cod_nota,
          "Nota de serviço " + m._cod_nota + " já processada pela prefeitura (NFS-e " +
              linha.numero + ").");
    return;
  }
  bool sucesso = false;
  if (!linha.pendente) {
    m.nota.Close();
    m.nota.Open();
    if (!MontaRPS()) {
      enviardireto = false;
      lerronota = "Erro ao gerar nota!";
      throw rtl::EAbort(lerronota);
    }
    if (_abortado) {
      Label40.clear();
      return;
    }
  }
  const std::string lote = notas.Count() > 0 ? notas.NumeroLote() : linha.lote;
  const std::string rps =
      notas.Count() > 0 ? notas.Items(0).NFSe().IdentificacaoRps.Numero : linha.rps;
  try {
    if (uf_ == "MT") {
      sucesso = EnviarLoteMT(codigoNota, linha.pendente ? linha.lote : "", rps);
    } else if (linha.pendente) {
      // Sent before without its answer: asked about, never built again.
      sucesso = RecuperaLote(codigoNota, Exibido);
    } else {
      SalvarRps();
      sucesso = TransmiteLote(codigoNota, lote, rps, "");
    }
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const std::exception& e) {
    const std::string msg = e.what();
    lerronota = msg.empty() ? "Erro desconhecido ao enviar NFSe, tente novamente"
                            : "Erro ao enviar NFSe erro: " + msg;
    Label40 = msg.empty() ? "Erro no envio da Nota Fiscal. Tente novamente."
                          : "Erro no envio da Nota Fiscal.";
    retCod = -1;
    retTitulo = "Falha ao enviar nota " + m._cod_nota;
    retMsg = msg;
    Log(lerronota);
  }
  if (!sucesso) {
    if (lerronota.empty()) lerronota = memoRespWS;
    if (Label40.empty()) Label40 = "Retorno envio da Nota Fiscal.";
    return;
  }
  Log("Nota de serviço " + m._cod_nota + " autorizada: NFS-e " + numero);
  // Homologation notes are not mailed.
  if (nfse_->Configuracoes().WebServices().Ambiente() == dfe::taProducao) btnenviaemailClick();
}

bool TForm_EnviarNotaServico::EnviarLoteMT(int codigoNota, const std::string& lotePendente,
                                           const std::string& rps) {
  common::TCADNFE& m = common::CADNFE();
  std::string enviadoXml;
  if (lotePendente.empty()) {
    enviadoXml = PrepararRpsMT();
    // The route has no component to bind: the write-ahead is made here, before the send.
    db::EmTransacao(common::Cad().erp, [&] {
      GravaEnvioPendente(kEnvioNota, codigoNota, LeLinhaServico(codigoNota).chave, enviadoXml,
                         {{"status", "A"},
                          {"nota", rps},
                          {"loterps", rtl::StrToIntDef(numeroLote, 0)},
                          {"nfe_recibo", numeroLote},
                          {"nfe_protocolo", TValorSQL()}});
      Executar("update parametros set loteservico = loteservico + 1, numnota2 = :prox"
               " where empresa = :empresa",
               {{"prox", rtl::StrToIntDef(rps, 0) + 1}, {"empresa", _empresa}});
    });
    EnviaLoteMT(enviadoXml);
  } else {
    // Sent before: only its lote is asked about.
    numeroLote = lotePendente;
    enviadoXml = LeLinhaServico(codigoNota).xml;
  }
  std::string resposta;
  const auto respondeu = [&] {
    return ContemSemCaixa(resposta, "COD") && ContemSemCaixa(resposta, "RPS");
  };
  for (int tentativa = 0; tentativa < 5 && !respondeu(); ++tentativa) {
    if (tentativa > 0) Pausa(intervaloConsultaMT);
    resposta = ConsultaLoteMT();
  }
  const std::string bruto = lerronota;
  memoRespWS = bruto;
  if (!respondeu()) {
    // The lote may have reached the municipality: it stays queryable, never sent again.
    db::EmTransacao(common::Cad().erp, [&] {
      GravarAguardando(codigoNota, numeroLote, "", rps, enviadoXml);
    });
    lerronota = "Erro ao enviar Lote RPS, por favor, tente novamente.";
    retCod = -1;
    retTitulo = "Falha ao enviar nota " + m._cod_nota;
    retMsg = lerronota;
    Avisar(lerronota);
    return false;
  }
  const std::string rpsMT = ValorTagMT(resposta, "COD");
  const std::string numeroNFSe = ValorTagMT(resposta, "RPS");
  Label40 = numeroNFSe.empty() ? "PROBLEMA NO ENVIO DA NOTA, NOTA NÃO RETORNADA!"
                               : "Nota Fiscal enviada com sucesso!";
  lerronota = "Numero: " + numeroNFSe +
              "\rprotocolo: \rcodigo verificação: \rdata recebimento : " +
              rtl::FormatDateTime("dd/mm/yyyy", rtl::Now()) +
              "\rsituacao : \ridentificacao rps : " + rpsMT;
  if (numeroNFSe.empty()) {
    db::EmTransacao(common::Cad().erp, [&] {
      GravarAguardando(codigoNota, numeroLote, "", rps, enviadoXml);
      Executar("update ct_receber set erro = :erro where cod_notaservico = :codigo",
               {{"erro", lerronota}, {"codigo", codigoNota}});
    });
    Avisar("PROBLEMAS NO ENVIO DA NOTA! NOTA NÃO CONFIRMADA NA PREFEITURA, FAVOR TENTAR "
           "ENVIO NOVAMENTE.");
    return false;
  }
  db::EmTransacao(common::Cad().erp, [&] {
    Executar("update nota set status = 'F', numero = :numero, dataemissao = curdate(),"
             " nota = :rps, nfe_recibo = '0', nfe_datarecibo = :data, nfe_codstatus = 100,"
             " nfe_motivo = '', nfe_protocolo = '', chave_nfe = '', nfe_digval = '',"
             " loterps = :lote, nfe_xml = :xml, envio_pendente = 'N' where codigo = :codigo",
             {{"numero", numeroNFSe}, {"rps", rpsMT}, {"data", TValorSQL::DataHora(rtl::Now())},
              {"lote", rtl::StrToIntDef(numeroLote, 0)}, {"xml", bruto}, {"codigo", codigoNota}});
    PropagarNumero(codigoNota, numeroNFSe);
  });
  MemoResp += bruto;
  numero = numeroNFSe;
  return true;
}

// --- Query ---------------------------------------------------------------------------------

bool TForm_EnviarNotaServico::ResolveCancelamentosPendentes(int codigoNota) {
  const std::vector<TEventoPendente> pendentes = EventosPendentes(kEnvioNota, codigoNota);
  if (pendentes.empty()) return false;
  nfse_legacy::TNotasFiscais& notas = nfse_->NotasFiscais();
  notas.Clear();
  const std::string xml = LeLinhaServico(codigoNota).xml;
  if (xml.empty() || !notas.LoadFromString(xml, true) || notas.Count() == 0)
    throw rtl::Exception("XML armazenado da nota de serviço " + std::to_string(codigoNota) +
                         " inválido: a NFS-e do cancelamento pendente não pôde ser lida");
  std::string falha;
  bool desconhecida = false;
  // Recorded cancelled, the pending ones go with the same statement's transaction.
  if (ConsultaPorRps(codigoNota, false, falha, desconhecida)) {
    if (LeLinhaServico(codigoNota).status == "C") return true;
    // Not cancelled there: those cancellations did not take, and a new one may go.
    const std::string resposta = nfse_->WebServices().ConsNFSeRps().RetWS();
    db::EmTransacao(common::Cad().erp, [&] {
      for (const TEventoPendente& p : pendentes)
        ResolveEvento(kEnvioNota, p.evento.idEvento, 0, "NFS-e não cancelada na prefeitura", "",
                      resposta);
    });
    return false;
  }
  if (falha.empty()) falha = "sem resposta da prefeitura";
  throw rtl::Exception("Cancelamento da nota de serviço " + std::to_string(codigoNota) +
                       " enviado sem resposta registrada; a consulta não o confirmou: " + falha);
}

void TForm_EnviarNotaServico::ConsultaLoteRPS(bool exibirTela) {
  common::TCADNFE& m = common::CADNFE();
  const std::string cod = m._cod_nota;
  try {
    TReservaEnvio reserva(kEnvioNota, rtl::StrToIntDef(rtl::Trim(cod), 0));
    if (!reserva.Obtida()) {
      Label40 = "Retorno da consulta por XML da nota fiscal";
      Falha("Falha ao consultar nota " + cod, reserva.TextoEmUso("Nota de serviço " + cod));
      return;
    }
    ConsultaLoteRPSReservada(exibirTela);
  } catch (const std::exception& e) {
    Falha("Falha ao consultar nota " + cod, e.what());
  }
}

void TForm_EnviarNotaServico::ConsultaLoteRPSReservada(bool exibirTela) {
  common::TCADNFE& m = common::CADNFE();
  Label40 = "Enviando consulta por XML";
  lerronota.clear();
  const std::string cod = m._cod_nota;
  try {
    const int codigoNota = rtl::StrToIntDef(rtl::Trim(cod), 0);
    // A cancellation sent without its answer is settled first.
    if (ResolveCancelamentosPendentes(codigoNota)) {
      lerronota = "Retorno da Consulta por XML da nota fiscal: NOTA CANCELADA.";
      return;
    }
    const TLinhaServico linha = LeLinhaServico(codigoNota);
    if (linha.pendente) {
      RecuperaLote(codigoNota, exibirTela);
      return;
    }
    std::string xml = linha.xml;
    if (xml.empty()) {
      // No RPS was stored: it is built from the row (a wrong item total refuses).
      if (!MontaRPS()) return;
      if (_abortado) throw rtl::Exception("O total de um item da nota está incorreto.");
      SalvarRps();
      const std::string gerado = nfse_->NotasFiscais().Items(0).XMLOriginal();
      Executar("update nota set nfe_xml = :xml where codigo = :codigo",
               {{"xml", gerado}, {"codigo", codigoNota}});
      m.nota.Close();
      m.nota.Open();
      m.itens.Close();
      xml = gerado;
    }
    nfse_legacy::TNotasFiscais& notas = nfse_->NotasFiscais();
    notas.Clear();
    notas.LoadFromString(xml, true);
    if (notas.Count() == 0) throw rtl::Exception("XML da nota não pôde ser lido.");
    std::string falha;
    bool desconhecida = false;
    if (ConsultaPorRps(codigoNota, exibirTela, falha, desconhecida)) return;
    if (!falha.empty()) throw rtl::Exception(falha);
    Label40 = "Retorno consulta por XML:";
    lerronota = "Retorno da Consulta por XML da nota fiscal: NOTA NÃO ENCONTRADA NA PREFEITURA.";
    Log(lerronota);
  } catch (const rtl::EAbort& e) {
    retCod = -1;
    retTitulo = "Falha ao consultar nota " + cod;
    retMsg = e.Message;
  } catch (const std::exception& e) {
    retCod = -1;
    retTitulo = "Falha ao consultar nota " + cod;
    retMsg = e.what();
    lerronota = "Retorno da Consulta por XML da nota fiscal: " + retMsg;
    memoRespWS += retMsg + "\r\n";
    MemoResp += retMsg + "\r\n";
    Label40 = "Retorno da consulta por XML da nota fiscal";
    Log(retTitulo + ": " + retMsg);
  }
}

void TForm_EnviarNotaServico::ConsultarErros() {
  common::TCADNFE& m = common::CADNFE();
  Label40 = "Enviando consulta por XML";
  try {
    const int codigoNota = rtl::StrToIntDef(rtl::Trim(m._cod_nota), 0);
    db::TQuery q(&common::Cad().erp);
    q.SetSQL("select nfe_xml, nfe_recibo, nfe_protocolo from nota where codigo = :codigo");
    q.ParamByName("codigo").SetAsInteger(codigoNota);
    q.Open();
    const std::string xml = TextoEnviarNotaServico(q, "nfe_xml");
    nfse_legacy::TNotasFiscais& notas = nfse_->NotasFiscais();
    notas.Clear();
    if (xml.empty() || !notas.LoadFromString(xml)) {
      lerronota = "Não foi selecionado nenhuma nota fiscal!";
      Label40 = "Erro na consulta por XML da nota fiscal";
      return;
    }
    MemoResp = notas.Items(0).XMLOriginal();
    nfse_->ConsultarLoteRps(TextoEnviarNotaServico(q, "nfe_recibo"), TextoEnviarNotaServico(q, "nfe_protocolo"));
    const std::string bruto = nfse_->WebServices().ConsLote().RetWS();
    MemoResp = bruto;
    memoRespWS = bruto;
    lerronota = bruto;
    Label40 = "Retorno consulta por XML:";
    MemoResp += notas.Items(0).XMLNFSe();
  } catch (const std::exception& e) {
    lerronota = std::string("Erro na consulta por XML da nota fiscal. Erro: ") + e.what();
    MemoResp += std::string(e.what()) + "\r\n";
    memoRespWS += std::string(e.what()) + "\r\n";
    Label40 = "Erro na consulta por XML da nota fiscal";
  }
}

// --- Cancellation --------------------------------------------------------------------------

bool TForm_EnviarNotaServico::CancelarNFSe(const std::string& codigoCancelamento) {
  common::TCADNFE& m = common::CADNFE();
  const int codigoNota = rtl::StrToIntDef(rtl::Trim(m._cod_nota), 0);
  const std::string sucesso =
      nfse_->Configuracoes().Geral().Provedor() == nfse_legacy::proElotech
          ? "Nota cancelada com sucesso!"
          : "Nota cancelada com sucesso! é necessário realizar uma consulta para atualizar "
            "os dados da nota.";
  try {
    TReservaEnvio reserva(kEnvioNota, codigoNota);
    if (!reserva.Obtida())
      throw rtl::Exception(reserva.TextoEmUso("Nota de serviço " + m._cod_nota));
    // One sent before without its answer is settled first; it may be the one asked for.
    if (ResolveCancelamentosPendentes(codigoNota)) {
      Avisar(sucesso);
      return true;
    }
    const std::string xml = LeLinhaServico(codigoNota).xml;
    nfse_legacy::TNotasFiscais& notas = nfse_->NotasFiscais();
    notas.Clear();
    if (xml.empty() || !notas.LoadFromString(xml, true) || notas.Count() == 0) {
      Avisar("Não foi selecionado nenhuma nota fiscal!");
      return false;
    }
    const TNFSe n = notas.Items(0).NFSe();
    nfse_legacy::TWebServices& ws = nfse_->WebServices();
    TEventoEnviado evento;
    evento.chave = n.Numero;
    evento.idEvento = "NFSE" + std::to_string(codigoNota) + "-" + n.Numero + "-CANC";
    evento.tipo = "CancNFSe";
    TEscritaAntecipada escrita(*nfse_, {"TNFSeCancelarNFSe"},
                               [&](const std::string&, const std::string& mensagem) {
                                 evento.xml = mensagem;
                                 GravaEventoPendente(kEnvioNota, codigoNota, evento);
                               });
    std::string falhaConsulta;
    try {
      ws.CancelaNFSe(codigoCancelamento, n.Numero, "", "", n.CodigoVerificacao, n.SeriePrestacao,
                     n.IdentificacaoRps.Numero, n.IdentificacaoRps.Serie, 0, "");
    } catch (const rtl::Exception& e) {
      // Nothing went out before the write-ahead; after it, the answer decides.
      if (!escrita.Gravada()) throw;
      nfse_legacy::TNFSeCancelarNFSe& c = ws.CancNFSe();
      // The cancellation stands when the municipality confirmed it, even if the follow-up
      // query failed.
      if (c.DataHora() == 0) {
        TRespostaMunicipio r;
        if (c.RetCancNFSe()) MensagensNFSe(c.RetCancNFSe()->InfCanc().MsgRetorno, r);
        // Nothing usable came back: the cancellation stays pending for the query.
        if (rtl::Trim(c.RetWS()).empty() || r.mensagens.empty()) throw;
        bool jaCancelada = false;
        for (const auto& [codigo, texto] : r.mensagens)
          jaCancelada = jaCancelada || codigo == "E79" ||
                        ContemSemCaixa(common::RemoveAcentos(texto), "ja esta cancelada");
        // Already cancelled there: the query records it.
        if (jaCancelada && ResolveCancelamentosPendentes(codigoNota)) {
          Avisar(sucesso);
          return true;
        }
        ResolveEvento(kEnvioNota, evento.idEvento, 0, TextoMensagens(r), "", c.RetWS());
        throw;
      }
      falhaConsulta = e.Message;
    }
    nfse_legacy::TNFSeCancelarNFSe& c = ws.CancNFSe();
    memoRespWS += c.RetWS();
    MemoResp += c.RetWS().empty() ? notas.Items(0).XMLOriginal() : c.RetWS();
    if (c.DataHora() != 0)
      memoRespWS += "Data / Hora      : " +
                    rtl::DateTimeToStr(c.DataHora(), rtl::TFormatSettings::Brazil());
    const std::string protocolo =
        c.RetCancNFSe() ? c.RetCancNFSe()->InfCanc().Pedido.CodigoCancelamento : "";
    db::EmTransacao(common::Cad().erp, [&] {
      Executar("update nota set status = 'C', nfe_datacancelamento = :data, nfe_codstatus = 101,"
               " nfe_protocolocan = :protocolo, nfe_xml_cancelamento = :xml where codigo = :codigo",
               {{"data", TValorSQL::DataHora(c.DataHora())}, {"protocolo", protocolo},
                {"xml", c.RetornoWS()}, {"codigo", codigoNota}});
      ResolveEvento(kEnvioNota, evento.idEvento, 101, "Cancelamento confirmado pela prefeitura",
                    protocolo, c.RetornoWS());
      common::RegistraLog("NOTA", "C", "CANCELOU NOTA DE SERVICO CODIGO: " +
                                           std::to_string(codigoNota));
    });
    if (!falhaConsulta.empty()) Log("Consulta após o cancelamento: " + falhaConsulta);
    Avisar(sucesso);
    return true;
  } catch (const std::exception& e) {
    retCod = -1;
    retTitulo = "Falha ao cancelar nota " + m._cod_nota;
    retMsg = e.what();
    Avisar(std::string("Erro: ") + e.what());
    return false;
  }
}

// --- Numbering -----------------------------------------------------------------------------

void TForm_EnviarNotaServico::LerNumeracao(std::string& proximoRps, std::string& loteServico) {
  const TParametrosSQL p = {{"empresa", common::Cad()._empresa}};
  proximoRps = common::ExecutaSQL("select numnota2 from parametros where empresa = :empresa", "C", p);
  loteServico =
      common::ExecutaSQL("select loteservico from parametros where empresa = :empresa", "C", p);
}

void TForm_EnviarNotaServico::SalvarNumeracao(const std::string& proximoRps,
                                              const std::string& loteServico) {
  const auto inteiro = [](const std::string& s) {
    const std::string t = rtl::Trim(s);
    if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos)
      throw rtl::Exception("Informe números inteiros para o RPS e o lote: '" + s + "'");
    return std::stoi(t);
  };
  Executar("update parametros set numnota2 = :rps, loteservico = :lote where empresa = :empresa",
           {{"rps", inteiro(proximoRps)}, {"lote", inteiro(loteServico)},
            {"empresa", common::Cad()._empresa}});
  Avisar("Numeração de nota e lote atualizado com sucesso!");
}

// --- The monitor's entry -------------------------------------------------------------------

TRespostaNotaServico ConsultaNotaServicoPendente(
    int codigoNota, const std::string& pastaPrograma,
    const std::function<void(nfse_legacy::TRUViNFSe&)>& ajustar,
    const std::function<void(const std::string&)>& log) {
  TRespostaNotaServico r;
  common::TCADNFE& m = common::CADNFE();
  m._cod_nota = std::to_string(codigoNota);
  try {
    m.nota.Close();
    m.nota.Open();
    TForm_EnviarNotaServico f(pastaPrograma);
    f.OnLog = log;
    f.codigo = m._cod_nota;
    f.LerConfiguracao();
    if (ajustar) ajustar(f.RUViNFSe1());
    f.ConsultaLoteRPS(false);
    r.retCod = f.retCod;
    r.retTitulo = f.retTitulo;
    r.retMsg = f.retMsg;
  } catch (const std::exception& e) {
    r.retCod = -1;
    r.retTitulo = "Falha ao consultar nota " + std::to_string(codigoNota);
    r.retMsg = e.what();
    if (log) log(r.retTitulo + ": " + r.retMsg);
  }
  return r;
}

}  // namespace emission
