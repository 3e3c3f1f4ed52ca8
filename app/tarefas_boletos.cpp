#include "app/tarefas_boletos.h"

#include <exception>

#include "app/processa_retorno_boleto.h"
#include "app/tela_quorvantix.h"
#include "boleto/boleto.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/sql.h"
#include "common/texto.h"
#include "fiscal/core/dfe_ssl.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace monitor {

namespace {

// Open, registered receivables of the three banks served here, without an own number.
constexpr const char* kBoletos =
    "select r.*, cb.razao, cb.cnpj, cb.cep, cb.endereco, cb.numero, cb.bairro, cb.cidade,"
    " cb.estado, cb.telefone, cb.conta as numconta, cb.convenio as numconvenio, cb.carteira,"
    " cb.modalidade, cb.tipocobranca, cb.layoutarquivo, cb.localpagamento, cb.tarifa_boleto,"
    " cb.percentual_valor as tipomora, cb.juros as jurosboleto, cb.multa as multaboleto,"
    " cb.diasprotesto, cb.diasbaixa, cb.pix_client_id, cb.pix_secret_key,"
    " cb.pix_certificado_cer, cb.pix_chaveprivada, cb.pix_ambiente,"
    " ag.numero as numagencia, ba.numero as numbanco, ba.nome as nomebanco,"
    " c.razao as razaocliente, c.tipo as tipocliente,"
    " case when c.tipo = 0 then c.cnpj else c.cpf end as cpfcnpjcliente,"
    " c.email as emailcliente, c.endereco as enderecocliente, c.cep as cepcliente,"
    " c.numero as numerocliente, bc.nome as bairrocliente, ci.nome as cidadecliente,"
    " ci.uf as ufcliente"
    " from ct_receber r"
    " join conta_banco cb on cb.codigo = r.conta_boleto"
    " join agencia ag on ag.codigo = cb.agencia"
    " join banco ba on ba.codigo = ag.banco"
    " join cliente c on c.codigo = r.cliente"
    " left join bairro bc on bc.codigo = c.bairro"
    " left join cidade ci on ci.codigo = c.cidade"
    " where r.status = 'A' and r.conta_boleto > 0 and r.gerouboleto = 'S'"
    " and r.vencimento < curdate() + interval 10 day"
    " and coalesce(r.id_integracao, '') <> ''"
    " and char_length(r.nomeremessa) >= 47"
    " and coalesce(nullif(trim(r.nosso_numero), ''), '0') = '0'"
    " and ba.numero in ('756', '748', '033')"
    " order by ba.numero, r.vencimento";

std::string Texto(const db::TQuery& q, const char* campo) { return q.FieldByName(campo).AsString(); }
int InteiroTarefasBoletos(const db::TQuery& q, const char* campo) {
  return rtl::StrToIntDef(rtl::Trim(q.FieldByName(campo).AsString()), 0);
}
std::string Maiusculas(const std::string& s) { return rtl::UpperCase(common::RemoveAcentos(s)); }

// The part before the first "-" and the part after it.
std::pair<std::string, std::string> Separa(const std::string& s) {
  const auto p = s.find('-');
  if (p == std::string::npos) return {s, ""};
  return {s.substr(0, p), s.substr(p + 1)};
}

void Certificados(boleto::TRUViWebService& ws, const db::TQuery& q) {
  // Held in memory for the exchange: the key never lands on disk.
  ws.ArquivoCRT.clear();
  ws.ArquivoKEY.clear();
  ws.DadosCRT = q.FieldByName("pix_certificado_cer").AsBytes();
  ws.DadosKEY = q.FieldByName("pix_chaveprivada").AsBytes();
  ws.SetSSLCryptLib(dfe::cryOpenSSL);
  ws.SetSSLHttpLib(dfe::httpOpenSSL);
  ws.SetSSLType(dfe::LT_TLSv1_2);
  ws.SetUseCertificateHTTP(true);
  ws.SetTimeOut(30000);
}

}  // namespace

// --- conta_banco readers -------------------------------------------------------------------

std::string LeCampoContaBanco(int codigo, const std::string& coluna, const std::string& padrao) {
  if (codigo <= 0) return padrao;
  try {
    common::ValidaIdentificadorSQL(coluna);
    return rtl::Trim(common::ExecutaSQL("select " + coluna + " from conta_banco where codigo = :codigo",
                                        "C", {{"codigo", codigo}}));
  } catch (const rtl::Exception&) {
    return padrao;
  }
}

std::string WorkspaceBoleto(int codigo) {
  const std::string w = LeCampoContaBanco(codigo, "boleto_workspace", "");
  return ValidaGUID(w) ? w : "";
}

bool BoletoSandbox(int codigo) { return LeCampoContaBanco(codigo, "boleto_sandbox", "N") == "S"; }
bool BoletoGeraPix(int codigo) { return LeCampoContaBanco(codigo, "boleto_gerapix", "N") == "S"; }
bool ValidaGUID(const std::string& texto) { return FormatoGUID(rtl::Trim(texto)); }

bool FormatoGUID(const std::string& texto) {
  if (texto.size() != 36) return false;
  for (size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

// --- The duty ------------------------------------------------------------------------------

TTarefasBoletos::TTarefasBoletos() : boleto_(std::make_unique<boleto::TRUViBoleto>()) {}
TTarefasBoletos::~TTarefasBoletos() = default;

void TTarefasBoletos::ConfiguraBoleto(boleto::TRUViBoleto& b, const db::TQuery& q) {
  using namespace boleto;
  const std::string tipo = rtl::Trim(Texto(q, "tipocobranca"));
  const std::string convenio = Texto(q, "numconvenio");
  const std::string carteira = rtl::Trim(Texto(q, "carteira"));
  const int contaBoleto = InteiroTarefasBoletos(q, "conta_boleto");
  TRUViCedente& c = b.Cedente();
  TRUViWebService& ws = b.Configuracoes.WebService;

  // The bank first: the issuer's agency and account take their sizes from its layout. A
  // fresh layout for every account, so nothing of the previous account's bank stays (its
  // layout versions, own-number sizes); a kind without a layout fails the row by its name.
  const TRUViTipoCobranca tipoCobranca = StrToTipoCobranca(tipo);
  b.Banco().SetTipoCobranca(cobNenhum);
  b.Banco().SetTipoCobranca(tipoCobranca);
  // What only some kinds set below starts from its default for every account.
  c.Modalidade.clear();
  c.CaracTitulo = tcSimples;
  c.TipoDocumento = 1;
  c.CedenteWS = TRUViCedenteWS{};
  ws.VersaoDF.clear();
  ws.ArquivoCRT.clear();
  ws.ArquivoKEY.clear();
  ws.DadosCRT.clear();
  ws.DadosKEY.clear();
  ws.Filtro = TRUViWebServiceFiltro{};

  b.LerNossoNumeroCompleto = false;
  c.NomeCedente = Texto(q, "razao");
  c.Bairro = Texto(q, "bairro");
  c.Logradouro = Texto(q, "endereco");
  c.NumeroRes = Texto(q, "numero");
  c.Cidade = Texto(q, "cidade");
  c.UF = Texto(q, "estado");
  c.CEP = Texto(q, "cep");
  c.TipoInscricao = pJuridica;
  c.SetCNPJCPF(Texto(q, "cnpj"));
  c.Telefone = Texto(q, "telefone");
  c.ResponEmissao = tbCliEmite;
  c.TipoCarteira = tctRegistrada;
  c.Convenio = convenio;
  c.CodigoCedente = rtl::Trim(convenio);
  c.DigitoVerificadorAgenciaConta = "0";

  const auto [agencia, agenciaDigito] = Separa(Texto(q, "numagencia"));
  c.SetAgencia(agencia);
  c.AgenciaDigito = agenciaDigito;
  const auto [conta, contaDigito] = Separa(Texto(q, "numconta"));
  c.SetConta(conta);
  c.ContaDigito = contaDigito;

  if (rtl::Trim(Texto(q, "layoutarquivo")) == "CNAB240") {
    b.LayoutRemessa = c240;
    c.CodigoTransmissao = c.Agencia() + common::Epacaos(convenio, 11, "D", "0");
  } else {
    b.LayoutRemessa = c400;
    c.CodigoTransmissao = c.Agencia() + common::Epacaos(convenio, 8, "D", "0") +
                          common::Epacaos(conta, 8, "D", "0");
  }
  b.Banco().SetLocalPagamento(rtl::UpperCase(Texto(q, "localpagamento")));

  if (tipo == "cobBancoDoBrasil") {
    c.Modalidade = Texto(q, "modalidade");
  } else if (tipo == "cobCaixaEconomica") {
    if (c.CodigoCedente.size() == 7) {
      b.Banco().SetLayoutVersaoArquivo(107);
      b.Banco().SetLayoutVersaoLote(67);
    }
  } else if (tipo == "cobItau") {
    c.TipoCarteira = carteira == "109" ? tctSimples : tctRegistrada;
  } else if (tipo == "cobSicred") {
    c.TipoDocumento = 1;
    ws.VersaoDF = "V2";
    c.CedenteWS.ClientID = Texto(q, "pix_client_id");
    c.CedenteWS.ClientSecret = Texto(q, "pix_secret_key");
    c.CedenteWS.KeyUser = chaveSicredi_;
    c.CedenteWS.Scope = "cobranca";
    ws.SetSSLCryptLib(dfe::cryOpenSSL);
    ws.SetSSLHttpLib(dfe::httpOpenSSL);
    ws.SetSSLType(dfe::LT_TLSv1_2);
    ws.SetUseCertificateHTTP(true);
    ws.SetTimeOut(20000);
  } else if (tipo == "cobBancoob") {
    c.Modalidade = carteira;
    ws.VersaoDF = "V3";
    c.CedenteWS.Scope = "boletos_inclusao boletos_consulta boletos_alteracao";
    c.CedenteWS.ClientID = Texto(q, "pix_client_id");
    c.CedenteWS.ClientSecret = Texto(q, "pix_client_id");
    c.CedenteWS.KeyUser.clear();
    Certificados(ws, q);
  } else if (tipo == "cobSantander") {
    c.Modalidade = Texto(q, "modalidade");
    const std::string workspace = WorkspaceBoleto(contaBoleto);
    if (!workspace.empty()) {
      c.CedenteWS.ClientID = rtl::Trim(Texto(q, "pix_client_id"));
      c.CedenteWS.ClientSecret = rtl::Trim(Texto(q, "pix_secret_key"));
      c.CedenteWS.KeyUser = workspace;
      c.CedenteWS.Scope.clear();
      Certificados(ws, q);
      c.CedenteWS.IndicadorPix = BoletoGeraPix(contaBoleto);
      ws.Filtro.indicadorSituacao = isbNenhum;
    }
    switch (rtl::StrToIntDef(carteira, 1)) {
      case 1: c.CaracTitulo = tcSimples; break;
      case 3: c.CaracTitulo = tcCaucionada; break;
      case 4: c.CaracTitulo = tcDescontada; break;
      case 5: c.CaracTitulo = tcVinculada; break;
      default: break;
    }
  } else if (tipo == "cobBradesco") {
    c.CodigoCedente = common::Epacaos(convenio, 15, "D", "0");
  }
}

namespace {

void PreencheTitulo(boleto::TRUViTitulo& t, const db::TQuery& q, const std::string& numbanco,
                    const std::string& nomebanco) {
  using namespace boleto;
  const rtl::TDateTime vencimento = q.FieldByName("vencimento").AsDateTime();
  const std::string codigo = Texto(q, "codigo");
  t.QrCode.emv = Texto(q, "qrcode");
  t.SetVencimento(vencimento);
  const rtl::Currency valor = q.FieldByName("valor").AsCurrency() +
                              q.FieldByName("acrescimos").AsCurrency() +
                              q.FieldByName("juros").AsCurrency() -
                              q.FieldByName("descontocartao").AsCurrency() -
                              q.FieldByName("desconto").AsCurrency();
  t.SetValorDocumento(valor);
  t.DataDocumento = q.FieldByName("data").AsDateTime();
  t.DataProcessamento = rtl::Now();
  t.NumeroDocumento = codigo;
  t.SeuNumero = codigo;
  t.SetCarteira(rtl::Trim(Texto(q, "carteira")));
  const std::string aux = rtl::Trim(Texto(q, "nossonumero_aux"));
  t.SetNossoNumero(aux.empty() ? codigo : aux);
  t.EspecieMod = "R$";
  t.CarteiraEnvio = tceCedente;
  t.ValorAbatimento = rtl::Currency(0);
  t.EspecieDoc = numbanco == "748" ? "DMI" : "DM";
  t.Aceite = atNao;
  t.UsoBanco.clear();
  t.DataMulta = rtl::IncDay(vencimento, 1);
  t.DataMoraJuros = rtl::IncDay(vencimento, 1);
  t.DataAbatimento = 0;
  const int diasProtesto = InteiroTarefasBoletos(q, "diasprotesto");
  const int diasBaixa = InteiroTarefasBoletos(q, "diasbaixa");
  t.DiasDeProtesto = diasProtesto;
  t.DataProtesto = diasProtesto > 0 ? rtl::IncDay(vencimento, diasProtesto) : 0;
  t.DataBaixa = diasBaixa > 0 ? rtl::IncDay(vencimento, diasBaixa) : 0;

  t.Sacado.NomeSacado = Maiusculas(Texto(q, "razaocliente"));
  t.Sacado.Logradouro = rtl::UTF8Copy(Maiusculas(Texto(q, "enderecocliente")), 1, 30);
  t.Sacado.Numero = Texto(q, "numerocliente");
  t.Sacado.Bairro = Maiusculas(Texto(q, "bairrocliente"));
  t.Sacado.Cidade = Maiusculas(Texto(q, "cidadecliente"));
  t.Sacado.UF = rtl::UpperCase(Texto(q, "ufcliente"));
  t.Sacado.CEP = common::SoNumeros(Texto(q, "cepcliente"));
  t.Sacado.CNPJCPF = common::SoNumeros(Texto(q, "cpfcnpjcliente"));
  t.Sacado.Email = Texto(q, "emailcliente");
  t.Sacado.Pessoa = rtl::Trim(Texto(q, "tipocliente")) == "0" ? pJuridica : pFisica;
  t.Sacado.SacadoAvalista.CNPJCPF.clear();
  t.Sacado.SacadoAvalista.NomeAvalista.clear();
  t.Sacado.SacadoAvalista.Pessoa = pNenhum;
  t.LocalPagamento = rtl::UpperCase("Pagar preferencialmente nas agencias do " + nomebanco +
                                    ", ate o vencimento");

  const int tipoMora = InteiroTarefasBoletos(q, "tipomora");
  t.SetCodigoMora(tipoMora == 0 ? "3" : tipoMora == 1 ? "2" : "1");
  const double juros = q.FieldByName("jurosboleto").AsFloat();
  const double multa = q.FieldByName("multaboleto").AsFloat();
  if (tipoMora == 1) {
    t.MultaValorFixo = false;
    t.ValorMoraJuros = juros;
    t.PercentualMulta = multa;
  } else if (tipoMora == 2) {
    const double documento = t.ValorDocumento().ToDouble();
    t.MultaValorFixo = true;
    t.PercentualMulta = multa * documento / 100;
    t.ValorMoraJuros = juros * documento / 100 / 30;
  }
}

}  // namespace

bool TTarefasBoletos::ProcessaBoletos(TForm_TelaQuorvantix& form) {
  common::TCad& cad = common::Cad();
  try {
    cad.erp.EnsureConnected();
  } catch (const std::exception& e) {
    form.Log(std::string("Falha na conexão com o banco de dados: ") + e.what());
    return true;
  }
  {
    rtl::TMemIniFile ini(ArquivoIni.empty() ? form.ArquivoIni : ArquivoIni);
    chaveSicredi_ = rtl::Trim(ini.ReadString("BOLETO", "SICREDI_KEYUSER", ""));
  }
  db::TQuery qboletos(&cad.erp);
  qboletos.SetSQL(kBoletos);
  qboletos.Open();
  if (qboletos.IsEmpty()) return true;

  form.MemoDados.Clear();
  common::GravaLogMemo(form.MemoDados, "Iniciando processamento de boletos...", false);
  boleto::TRUViBoleto& b = *boleto_;
  try {
    // The window stays responsive between rows.
    for (qboletos.First(); !qboletos.Eof(); ui::Ui().ProcessMessages(), qboletos.Next()) {
      const std::string numconta = Texto(qboletos, "numconta");
      if (numconta.find('-') == std::string::npos) {
        form.Log("O dígito verificador da conta deve ser separado por um \"-\". Conta: " + numconta);
        continue;
      }
      const std::string numbanco = rtl::Trim(Texto(qboletos, "numbanco"));
      const int contaBoleto = InteiroTarefasBoletos(qboletos, "conta_boleto");
      if (numbanco == "033" && WorkspaceBoleto(contaBoleto).empty()) continue;
      const std::string codigo = Texto(qboletos, "codigo");
      const std::string razao = Texto(qboletos, "razaocliente");
      const std::string nomebanco = Texto(qboletos, "nomebanco");
      const bool santander = rtl::Trim(Texto(qboletos, "tipocobranca")) == "cobSantander";
      try {
        cad._empresa = InteiroTarefasBoletos(qboletos, "empresa");
        cad.parametros.Close();
        cad.parametros.Open();
        ConfiguraBoleto(b, qboletos);
        b.ListadeBoletos().Clear();
        boleto::TRUViTitulo& titulo = b.CriarTituloNaLista();
        PreencheTitulo(titulo, qboletos, numbanco, nomebanco);
        boleto::TRUViWebService& ws = b.Configuracoes.WebService;
        ws.Ambiente = InteiroTarefasBoletos(qboletos, "pix_ambiente") != 0 ? boleto::tawsProducao
                                                             : boleto::tawsHomologacao;
        if (santander && BoletoSandbox(contaBoleto)) ws.Ambiente = boleto::tawsSandBox;
        ws.Operacao = boleto::tpConsultaDetalhe;
        if (AposConfigurar) AposConfigurar(b);
        try {
          b.Enviar();
        } catch (...) {
          if (santander) b.Cedente().CedenteWS.IndicadorPix = false;
          throw;
        }
        if (santander) b.Cedente().CedenteWS.IndicadorPix = false;
        ProcessaRetornoBoleto(b, 0, rtl::StrToIntDef(codigo, 0), contaBoleto,
                              qboletos.FieldByName("tarifa_boleto").AsFloat(), numbanco, nomebanco,
                              razao, form.MemoDados, form.ckDetalharLogs.Checked());
      } catch (const std::exception& e) {
        form.Log("ERRO processar boleto " + codigo + " - " + razao + ": " + e.what());
      }
    }
  } catch (...) {
    qboletos.Close();
    form.Log("Processamento de boletos finalizado.");
    throw;
  }
  qboletos.Close();
  form.Log("Processamento de boletos finalizado.");
  return true;
}

}  // namespace monitor
