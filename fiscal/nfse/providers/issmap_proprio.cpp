#include "fiscal/nfse/providers/issmap_proprio.h"

#include <utility>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/proprios_comum.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcInt;
using dfe::tcStr;
using dfe::TRUViXmlNode;
using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;

namespace {

// The answer codes of the vendor's manual.
constexpr std::pair<int, const char*> kErrosISSMap[] = {
    {100, "Processo concluído com sucesso"},
    {200, "Erro no recebimento dos dados"},
    {201, "Código da chave de criptografia (campo Key) Inválida"},
    {202, "Erro de criptografia"},
    {203, "Cadastro Contribuinte Mobiliário (CCM) não existe"},
    {204, "CNPJ/CPF do prestador não é a mesma do CCM dono da chave"},
    {205, "Senha Incorreta ou Inválida"},
    {206, "RPS Inválida (Não encontrou a RPS)"},
    {207, "RPS foi cancelada"},
    {208, "RPS possui uma solicitação de cancelamento"},
    {209, "O prazo para cancelamento da nota expirou"},
    {210, "Bloqueio de Competencia - Notas em aberto para geração de guia de ISSQN"},
    {212, "Contribuinte não liberado para emitir de RPS"},
    {213, "Contribuinte está bloqueado no sistema IssMap"},
    {221, "Erro na validação do campo Número da RPS"},
    {222, "Erro na validação do campo Data/Hora de Emissão da Nota"},
    {223, "Erro na validação do campo Descrição do Serviço da Nota"},
    {224, "Erro na validação do campo Flag de Cancelamento da Nota"},
    {225, "Erro na validação do campo Motivo do Cancelamento da Nota"},
    {226, "Erro na validação do campo Flag Retido na Fonte"},
    {227, "Erro na validação do campo Local de Execução"},
    {228, "Erro na validação do campo Código do Serviço Prestado"},
    {229, "Erro na validação do campo Serviço Prestado"},
    {230, "Erro na validação do campo Valor da Nota"},
    {231, "Erro na validação do campo Valor das Deduções"},
    {232, "Erro na validação do campo Valor da Base de Cálculo"},
    {233, "Erro na validação do campo Alíquota"},
    {234, "Erro na validação do campo Valor do ISS"},
    {235, "Retenção não permitida"},
    {236, "Retenção não permitida para pessoa física"},
    {237, "E-mail Tomador Obrigatório em retenções"},
    {241, "Erro na validação do campo CPF/CNPJ do Prestador"},
    {242, "Erro na validação do campo Nome/Razão do Prestador"},
    {243, "Erro na validação do campo Endereço do Prestador"},
    {244, "Erro na validação do campo Cidade do Prestador"},
    {245, "Erro na validação do campo de Inscrição Municipal do Prestador"},
    {246, "Erro na validação do campo Inscrição Estadual/Registro Geral do Prestador"},
    {247, "Erro na validação do campo Estado do Prestador"},
    {248, "Erro na validação do campo CEP do Prestador"},
    {249, "Erro na validação do campo Email do Prestador"},
    {251, "Erro na validação do campo CPF/CNPJ do Tomador"},
    {252, "Erro na validação do campo Nome/Razão do Tomador"},
    {253, "Erro na validação do campo Endereço do Tomador"},
    {254, "Erro na validação do campo Cidade do Tomador"},
    {255, "Erro na validação do campo Inscrição Municipal do Tomador"},
    {256, "Erro na validação do campo Inscrição Estadual/Registro Geral do Tomador"},
    {257, "Erro na validação do campo Estado do Tomador"},
    {258, "Erro na validação do campo CEP do Tomador"},
    {259, "Erro na validação do campo Email do Tomador"},
    {261, "Erro na validação da Pass"},
    {262, "Erro na validação da Key"},
    {271, "Erro de validação na porcentagem do campo porcentagemPIS"},
    {272, "Erro de validação na porcentagem do campo porcentagemCOFINS"},
    {273, "Erro de validação na porcentagem do campo porcentagemCSLL"},
    {274, "Erro de validação na porcentagem do campo porcentagemIRRF"},
    {275, "Erro de validação na porcentagem do campo porcentagemINSS"},
    {276, "Erro de validação na porcentagem do campo porcentagemOutros"},
    {281, "Erro de validação no valor do campo valorPIS"},
    {282, "Erro de validação no valor do campo valorCOFINS"},
    {283, "Erro de validação no valor do campo valorCSLL"},
    {284, "Erro de validação no valor do campo valorIRRF"},
    {285, "Erro de validação no valor do campo valorINSS"},
    {286, "Erro de validação no valor do campo valorOutros"},
    {290, "Erro na validação do serviço"},
    {294, "Sua cidade não permite este serviço"},
    {295, "Solicitação de Integração Pendente"},
    {296, "Solicitação Indeferida"},
    {297, "Integração Bloqueada"},
    {298, "Emissão de RPS não permitida em Homologação"},
    {299, "Sua cidade não possui emissão de RPS"},
};

// "DD/MM/YYYY hh:nn:ss" (the time optional); 0 when not a date.
rtl::TDateTime DataHoraISSMap(const std::string& data, const std::string& hora) {
  return DataHoraBrasil(rtl::Trim(rtl::Trim(data) + " " + rtl::Trim(hora)));
}

}  // namespace

// ---- Cipher ---------------------------------------------------------------------------------

TCifraISSMap::TCifraISSMap(const std::string& chave) : chave_(rtl::Utf8ToCp1252(chave)) {
  if (chave_.size() > 32) chave_.resize(32);
  const size_t tamanho = chave_.size() <= 16 ? 16 : chave_.size() <= 24 ? 24 : 32;
  chave_.resize(tamanho, '\0');
}

std::string TCifraISSMap::Texto(const std::string& texto) const {
  if (texto.empty()) return "";
  // Every block of the value, the last zero-filled: a value is never cut at 16 bytes.
  std::string bytes = rtl::Utf8ToCp1252(texto);
  bytes.resize((bytes.size() + 15) / 16 * 16, '\0');
  return rtl::EncodeBase64(rtl::AesEcbEncrypt(chave_, bytes));
}

std::string TCifraISSMap::Valor(double valor, bool forcar) const {
  if (valor <= 0 && !forcar) return "";
  return Texto(rtl::FormatFloat("#.00", valor, rtl::TFormatSettings::Brazil()));
}

std::string TCifraISSMap::DataHora(rtl::TDateTime data) const {
  return Texto(rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", data));
}

// ---- Writer ---------------------------------------------------------------------------------

bool TNFSeW_ISSMap::GerarXml() {
  const TCifraISSMap c(ChaveAutoriz);
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Document().Clear();
  Document().SetRoot(CriarElemento("rps"));
  TRUViXmlNode& r = *Document().Root();
  const TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  const TDadosPrestador& p = n.Prestador;
  const TDadosTomador& t = n.Tomador;
  const auto campo = [&](const char* tag, int min, int max, const std::string& valor,
                         int ocorrencias = 1) {
    Campo(r, tcStr, "#1", tag, min, max, ocorrencias, valor);
  };
  const auto cifrado = [&](const char* tag, int min, int max, const std::string& valor,
                           int ocorrencias = 1) { campo(tag, min, max, c.Texto(valor), ocorrencias); };
  const auto valor = [&](const char* tag, int max, double x, bool forcar, int ocorrencias = 1) {
    campo(tag, 1, max, c.Valor(x, forcar), ocorrencias);
  };
  const TvaloresIBSCBS& ibs = n.infNFSe.IBSCBS.valores;

  valor("aliquota", 5, v.Aliquota, false);
  valor("aliquotaEstadual", 15, ibs.uf.pIBSUF, true);
  valor("aliquotaFederal", 15, ibs.fed.pCBS, true);
  valor("aliquotaMunicipal", 15, ibs.mun.pIBSMun, true);
  cifrado("cepPrestador", 1, 8, p.Endereco.CEP);
  cifrado("cepTomador", 1, 8, t.Endereco.CEP);
  cifrado("cidadePrestador", 1, 100, p.Endereco.xMunicipio);
  cifrado("cidadeTomador", 1, 100, t.Endereco.xMunicipio);
  cifrado("codigoServicoPrestado", 1, 5, n.Servico.ItemListaServico);
  cifrado("cpfCnpjPrestador", 1, 14, p.IdentificacaoPrestador.CpfCnpj);
  cifrado("cpfCnpjTomador", 1, 14, t.IdentificacaoTomador.CpfCnpj);
  cifrado("cst", 3, 3, dfe::CSTIBSCBSToStr(n.IBSCBS.valores.trib.gIBSCBS.CST));
  campo("dataHoraEmissao", 1, 19, c.DataHora(n.DataEmissaoRps));
  cifrado("descServico", 1, 4000, TrocarQuebras(n.Servico.Discriminacao));
  cifrado("emailPrestador", 1, 60, p.Contato.Email, 0);
  cifrado("emailTomador", 1, 60, t.Contato.Email, 0);
  cifrado("enderecoPrestador", 1, 120, p.Endereco.Endereco);
  cifrado("enderecoTomador", 1, 120, t.Endereco.Endereco);
  cifrado("estadoPrestador", 1, 2, p.Endereco.UF);
  cifrado("estadoTomador", 1, 2, t.Endereco.UF);
  cifrado("ieRgPrestador", 1, 30, p.IdentificacaoPrestador.InscricaoEstadual, 0);
  cifrado("ieRgTomador", 1, 30, t.IdentificacaoTomador.InscricaoEstadual, 0);
  cifrado("imPrestador", 1, 30, p.IdentificacaoPrestador.InscricaoMunicipal, 0);
  cifrado("imTomador", 1, 30, t.IdentificacaoTomador.InscricaoMunicipal, 0);
  campo("Key", 1, 19, ChaveAcesso);
  cifrado("localExecucao", 1, 32, n.Servico.MunicipioPrestacaoServico);
  cifrado("motivoCancelamento", 1, 500, n.MotivoCancelamento, 0);
  cifrado("nomeRazaoPrestador", 1, 120, p.RazaoSocial);
  cifrado("nomeRazaoTomador", 1, 120, t.RazaoSocial);
  cifrado("numeroRPS", 1, 19, n.IdentificacaoRps.Numero);
  cifrado("numeroNfse", 1, 15, n.Numero);
  cifrado("Pass", 1, 100, Senha);
  valor("porcentagemCOFINS", 15, v.AliquotaCofins, false, 0);
  valor("porcentagemCSLL", 15, v.AliquotaCsll, false, 0);
  valor("porcentagemINSS", 15, v.AliquotaInss, false, 0);
  valor("porcentagemIRRF", 15, v.AliquotaIr, false, 0);
  valor("porcentagemOutros", 15, v.AliquotaDeducoes, false, 0);
  valor("porcentagemPIS", 15, v.AliquotaPis, false, 0);
  cifrado("retidoNaFonte", 1, 1, v.IssRetido == stRetencao ? "S" : "N");
  cifrado("servicoPrestado", 1, 1000, n.Servico.xItemListaServico, 0);
  cifrado("status", 1, 10, "normal");
  cifrado("tpRetPisCofins", 1, 1, tpRetPisCofinsToStr(v.tribFed.tpRetPisCofins));
  valor("valorBaseCalculo", 15, v.BaseCalculo, false);
  valor("valorCOFINS", 15, v.ValorCofins, false, 0);
  valor("valorCSLL", 15, v.ValorCsll, false, 0);
  valor("valorDeducoes", 15, v.ValorDeducoes, true);
  valor("valorINSS", 15, v.ValorInss, false, 0);
  valor("valorIRRF", 15, v.ValorIr, false, 0);
  valor("valorIss", 15, v.ValorIss, false);
  valor("valorNota", 15, v.ValorLiquidoNfse, false);
  valor("valorOutros", 15, v.valorOutrasRetencoes, false, 0);
  valor("valorPIS", 15, v.ValorPis, false, 0);
  cifrado("cClassTrib", 6, 6, n.IBSCBS.valores.trib.gIBSCBS.cClassTrib);
  cifrado("cIndOp", 6, 6, n.IBSCBS.cIndOp, NrOcorrcIndOp);
  cifrado("cNBS", 1, 15, n.Servico.CodigoNBS);
  return true;
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_ISSMap::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  // An issued note is the vendor's NOTA, as the root or its wrapper's child.
  const bool nota = raiz.LocalName() == "NOTA" || Filho(&raiz, "NOTA") != nullptr;
  tpXML = nota ? txmlNFSe : txmlRPS;
  NFSe().tpXML = tpXML;
  const bool ok = nota ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return ok;
}

void TNFSeR_ISSMap::LerCancelamento(const TRUViXmlNode& no) {
  TNFSe& n = NFSe();
  const std::string data = Texto(&no, "DATACANCEL");
  const std::string hora = Texto(&no, "HORACANCEL");
  if (!rtl::OnlyNumber(data).empty() && !rtl::OnlyNumber(hora).empty())
    n.NfseCancelamento.DataHora = DataHoraISSMap(data, hora);
  n.MotivoCancelamento = Texto(&no, "MOTIVOCANCEL");
  n.JustificativaCancelamento = Texto(&no, "JUSTCANCEL");
  n.NfseCancelamento.Sucesso =
      n.NfseCancelamento.DataHora > 0 || !rtl::Trim(data).empty() || !rtl::Trim(hora).empty();
  if (n.NfseCancelamento.Sucesso) n.SituacaoNfse = snCancelado;
}

bool TNFSeR_ISSMap::LerXmlNfse(const TRUViXmlNode& raiz) {
  const TRUViXmlNode* achado = raiz.LocalName() == "NOTA" ? &raiz : Filho(&raiz, "NOTA");
  const TRUViXmlNode& d = achado != nullptr ? *achado : raiz;
  TNFSe& n = NFSe();
  LerCancelamento(d);
  n.Link = rtl::StringReplace(Texto(&d, "LINK"), "&amp;", "&", rtl::rfReplaceAll);
  n.NumeroLote = Texto(&d, "LOTE");
  n.Numero = n.InfID.ID = Texto(&d, "COD");
  n.Situacao = Inteiro(&d, "SITCOD");
  n.IdentificacaoRps.Numero = Texto(&d, "SEQUENCIA");
  n.CodigoVerificacao = Texto(&d, "RPS");
  const int mes = Inteiro(&d, "MESCOMP"), ano = Inteiro(&d, "ANOCOMP");
  if (mes > 0 && ano > 0 && mes <= 12) n.Competencia = rtl::EncodeDate(ano, mes, 1);
  const std::string quando = rtl::Trim(Texto(&d, "DATA") + " " + Texto(&d, "HORA"));
  if (!quando.empty()) n.DataEmissao = DataHoraBrasil(quando);
  n.OptanteSimplesNacional = Texto(&d, "PRESTSUPERSIMP") == "S" ? snSim : snNao;
  n.OutrasInformacoes = ComQuebras(Texto(&d, "OBSSERVICO"));
  n.Servico.ItemListaServico = Texto(&d, "ATIVCOD");
  n.Servico.xItemListaServico = Texto(&d, "ATIVDESC");
  n.Servico.CodigoMunicipio = Texto(&d, "TOMMUNICIPIOCOD");
  n.Servico.MunicipioIncidencia = Inteiro(&d, "TOMMUNICIPIOCOD");

  TValores& v = n.Servico.Valores;
  const std::string retido = Texto(&d, "RETIDO");
  if (retido == "N") v.IssRetido = stNormal;
  if (retido == "S") v.IssRetido = stRetencao;
  v.BaseCalculo = Decimal(&d, "BASECALC");
  v.ValorServicos = Decimal(&d, "VALORTOTALSERVICOS");
  v.ValorIss = Decimal(&d, "IMPOSTO");
  v.ValorDeducoes = Decimal(&d, "DEDUCAO");
  v.valorOutrasRetencoes = v.ValorIssRetido = Decimal(&d, "RETENCAO");
  v.ValorPis = Decimal(&d, "PIS");
  v.ValorCofins = Decimal(&d, "COFINS");
  v.ValorInss = Decimal(&d, "INSS");
  v.ValorIr = Decimal(&d, "IR");
  v.ValorCsll = Decimal(&d, "CSLL");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  for (const char* outro : {"ICMS", "IOF", "CIDE", "OUTROSTRIBUTOS", "OUTRASRETENCOES", "IPI"})
    v.OutrasRetencoes += Decimal(&d, outro);
  v.Aliquota = Decimal(&d, "ALIQUOTA", tcDe4);

  TDadosPrestador& p = n.Prestador;
  p.RazaoSocial = p.NomeFantasia = Texto(&d, "PRESTNOMERAZAO");
  p.IdentificacaoPrestador.CpfCnpj = Texto(&d, "PRESTCPFCNPJ");
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(&d, "PRESTCODMOBILIARIO");
  p.Endereco.Endereco = rtl::Trim(Texto(&d, "PRESTPREFIXODESC") + " " + Texto(&d, "PRESTLOGDESC"));
  p.Endereco.Numero = Texto(&d, "PRESTNUMERO");
  p.Endereco.Bairro = Texto(&d, "PRESTBAIRRODESC");
  p.Endereco.CodigoMunicipio = Texto(&d, "PRESTMUNICIPIOCOD");
  p.Endereco.xMunicipio = Texto(&d, "PRESTMUNICIPIODESC");
  p.Endereco.UF = Texto(&d, "PRESTMUNICIPIOUF");
  p.Endereco.CEP = Texto(&d, "PRESTCEP");

  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(&d, "TOMNOMERAZAO");
  t.IdentificacaoTomador.CpfCnpj = Texto(&d, "TOMCPFCNPJ");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(&d, "TOMINSCRICAOMUN");
  t.Endereco.Endereco = rtl::Trim(Texto(&d, "TOMPREFIXODESC") + " " + Texto(&d, "TOMLOGDESC"));
  t.Endereco.Numero = Texto(&d, "TOMNUMERO");
  t.Endereco.Bairro = Texto(&d, "TOMBAIRRODESC");
  t.Endereco.CodigoMunicipio = Texto(&d, "TOMMUNICIPIOCOD");
  t.Endereco.xMunicipio = Texto(&d, "TOMMUNICIPIODESC");
  t.Endereco.UF = Texto(&d, "TOMMUNICIPIOUF");
  t.Endereco.CEP = Texto(&d, "TOMCEP");

  if (const TRUViXmlNode* servicos = Filho(&d, "SERVICOS")) {
    n.Servico.ItemServico.Clear();
    for (const TRUViXmlNode* s : Filhos(servicos, "SERVICO")) {
      TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
      it.CodServ = Texto(s, "CODIGO");
      it.Descricao = ComQuebras(Texto(s, "DESCRICAO"));
      it.Quantidade = Decimal(s, "QUANTIDADE");
      it.ValorUnitario = Decimal(s, "VALOR");
      it.DescontoIncondicionado = Decimal(s, "DESCONTO");
      it.ValorTotal = it.Quantidade * it.ValorUnitario;
      it.Tributavel = snSim;
    }
  }
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado +
                                          v.DescontoIncondicionado + v.ValorIssRetido);
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  return true;
}

bool TNFSeR_ISSMap::LerXmlRps(const TRUViXmlNode& raiz) {
  TNFSe& n = NFSe();
  n.NumeroLote = Texto(&raiz, "LOTE");
  n.IdentificacaoRps.Numero = Texto(&raiz, "SEQUENCIA");
  n.DataEmissao = DataHoraISSMap(Texto(&raiz, "DATAEMISSAO"), Texto(&raiz, "HORAEMISSAO"));
  n.Situacao = Inteiro(&raiz, "SITUACAO");
  n.Servico.ItemListaServico = Texto(&raiz, "ATIVIDADE");
  n.Servico.Discriminacao = ComQuebras(Texto(&raiz, "OBSERVACAO"));
  TValores& v = n.Servico.Valores;
  v.IssRetido = Texto(&raiz, "RETIDO") == "S" ? stRetencao : stNormal;
  v.Aliquota = Decimal(&raiz, "ALIQUOTAAPLICADA");
  v.ValorDeducoes = Decimal(&raiz, "DEDUCAO");
  v.valorOutrasRetencoes = Decimal(&raiz, "IMPOSTO");
  v.ValorIssRetido = Decimal(&raiz, "RETENCAO");
  v.ValorPis = Decimal(&raiz, "PIS");
  v.ValorCofins = Decimal(&raiz, "COFINS");
  v.ValorInss = Decimal(&raiz, "INSS");
  v.ValorIr = Decimal(&raiz, "IR");
  v.ValorCsll = Decimal(&raiz, "CSLL");
  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = Texto(&raiz, "CPFCNPJ");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(&raiz, "RGIE");
  t.RazaoSocial = Texto(&raiz, "NOMERAZAO");
  t.NomeFantasia = Texto(&raiz, "NOMEFANTASIA");
  t.Endereco.CodigoMunicipio = Texto(&raiz, "MUNICIPIO");
  t.Endereco.Bairro = Texto(&raiz, "BAIRRO");
  t.Endereco.CEP = Texto(&raiz, "CEP");
  t.Endereco.TipoLogradouro = Texto(&raiz, "PREFIXO");
  t.Endereco.Endereco = Texto(&raiz, "LOGRADOURO");
  t.Endereco.Complemento = Texto(&raiz, "COMPLEMENTO");
  t.Endereco.Numero = Texto(&raiz, "NUMERO");
  t.Contato.Email = Texto(&raiz, "EMAIL");
  n.Vencimento = DataHoraBrasil(Texto(&raiz, "DATAVENCIMENTO"));
  if (const TRUViXmlNode* servicos = Filho(&raiz, "SERVICOS")) {
    n.Servico.ItemServico.Clear();
    for (const TRUViXmlNode* s : Filhos(servicos, "SERVICO")) {
      TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
      it.Descricao = ComQuebras(Texto(s, "DESCRICAO"));
      it.ValorUnitario = Decimal(s, "VALORUNIT");
      it.Quantidade = Decimal(s, "QUANTIDADE", tcDe4);
      it.ValorTotal = it.ValorUnitario * it.Quantidade;
      it.DescontoIncondicionado = Decimal(s, "DESCONTO");
    }
  }
  return true;
}

// ---- Client ---------------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceISSMap::Chamar(const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Executar("", aMSG, {}, {});
}

std::string TRUViNFSeXWebserviceISSMap::ConsultarNFSePorRps(const std::string&,
                                                            const std::string& m) {
  return Chamar(m);
}
std::string TRUViNFSeXWebserviceISSMap::ConsultarLinkNFSe(const std::string&,
                                                          const std::string& m) {
  return Chamar(m);
}
std::string TRUViNFSeXWebserviceISSMap::Cancelar(const std::string&, const std::string& m) {
  return Chamar(m);
}
std::string TRUViNFSeXWebserviceISSMap::GerarNFSe(const std::string&, const std::string& m) {
  return Chamar(m);
}

std::string TRUViNFSeXWebserviceISSMap::TratarXmlRetornado(const std::string& aXML) {
  const std::string s = TRUViNFSeXWebserviceNoSoap::TratarXmlRetornado(aXML);
  return dfe::NormalizarQuebrasLinha(RemoverDeclaracaoXML(DecodificarEntidadesXml(s)));
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderISSMap::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meUnitario;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  g.Autenticacao.RequerChaveAcesso = true;
  g.Autenticacao.RequerChaveAutorizacao = true;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.ServicosDisponibilizados.ConsultarRps = true;
  g.ServicosDisponibilizados.ConsultarLinkNfse = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.ElementosSecretos = {"Key", "Pass", "pass"};
  DefinirTodosNameSpaces("");
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderISSMap::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_ISSMap>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderISSMap::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_ISSMap>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderISSMap::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceISSMap>(
      Owner(), metodo, URLObrigatoria(metodo) + fpPath_, fpMethod_, "application/xml");
}

std::string TRUViNFSeProviderISSMap::CodigoCidade() {
  return ConfigGeral().Params.ValorParametro("CodigoCidade");
}

std::string TRUViNFSeProviderISSMap::Segmento(const std::string& valor) const {
  return "/" + CodificarParteUrl(valor);
}

std::string TRUViNFSeProviderISSMap::PrepararRpsParaLote(const std::string& xml) {
  return "<rps>" + ConteudoDoElemento(xml, "rps") + "</rps>";
}

void TRUViNFSeProviderISSMap::PrepararEmitir(TNFSeEmiteResponse& r) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  const int n = notas.Count();
  if (n < 1) AdicionarErro(r, "X002", "Nenhum RPS adicionado ao componente.");
  if (n > r.MaxRps)
    AdicionarErro(r, "X003",
                  "Conjunto de DPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
                      " DPS) excedido. Quantidade atual: " + std::to_string(n));
  if (r.Erros.Count() > 0) return;
  std::string msg;
  for (int i = 0; i < n; ++i) {
    TNotaFiscal& nota = notas.Items(i);
    nota.GerarXML();
    nota.XmlRps = SubstituirQuebraDeLinha(ConverterXMLParaUTF8(nota.XmlRps), "");
    SalvarArquivoRps(nota);
    msg += nota.XmlRps;
  }
  r.ArquivoEnvio = msg;
  const bool homologacao = Owner().Configuracoes().WebServices().AmbienteCodigo() == 2;
  fpPath_ = (homologacao ? "/teste/enviar" : "/novo/enviar") + Segmento(CodigoCidade());
  fpMethod_ = "POST";
}

void TRUViNFSeProviderISSMap::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                  TNFSeWebserviceResponse& r, const std::string&,
                                                  const std::string&) {
  const std::string codigo = abrasf::Texto(raiz, "codigo");
  const int valor = rtl::StrToIntDef(codigo, 0);
  if (valor == 100) return;
  AdicionarErro(r, codigo, DescricaoErro(valor));
}

std::string TRUViNFSeProviderISSMap::DescricaoErro(int codigo) {
  for (const auto& [c, texto] : kErrosISSMap)
    if (c == codigo) return texto;
  return "Código de erro não catalogado";
}

void TRUViNFSeProviderISSMap::LerResposta(TNFSeWebserviceResponse& r) {
  abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) { LerMensagensRetorno(&raiz, r, "", ""); });
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderISSMap::TratarRetornoEmitir(TNFSeEmiteResponse& r) { LerResposta(r); }
void TRUViNFSeProviderISSMap::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  LerResposta(r);
}
void TRUViNFSeProviderISSMap::TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  LerResposta(r);
}
void TRUViNFSeProviderISSMap::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerResposta(r);
}

void TRUViNFSeProviderISSMap::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  const std::string& rps = r.TNFSeConsultaNFSeporRpsResponse::NumeroRps;
  if (rps.empty()) return AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
  if (r.CNPJCPFTomador.empty())
    return AdicionarErro(r, "X127", "CNPJ do Tomador não informado.");
  r.ArquivoEnvio.clear();
  fpPath_ = "/consulta" + Segmento(CodigoCidade()) +
            Segmento(Owner().Configuracoes().Geral().Emitente().CNPJ) +
            Segmento(r.CNPJCPFTomador) + Segmento(rps);
  fpMethod_ = "GET";
}

void TRUViNFSeProviderISSMap::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  // The caller's request holds the number; the response's own field is the older way in.
  const int pedido = r.InfConsultaLinkNFSe.NumeroRps;
  const std::string rps = pedido > 0 ? std::to_string(pedido) : r.NumeroRps;
  if (rps.empty()) return AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
  r.ArquivoEnvio.clear();
  fpPath_ = "/QRCode" + Segmento(CodigoCidade()) +
            Segmento(Owner().Configuracoes().Geral().Emitente().CNPJ) + Segmento(rps);
  fpMethod_ = "GET";
}

void TRUViNFSeProviderISSMap::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroRps == 0) return AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
  if (c.CNPJCPFTomador.empty())
    return AdicionarErro(r, "X127", "CNPJ do Tomador não informado.");
  if (c.MotCancelamento.empty())
    return AdicionarErro(r, "X110", "Motivo do Cancelamento não informado.");
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  const TCifraISSMap cifra(e.WSChaveAutoriz);
  r.ArquivoEnvio = "<cartaCancelamento><cpf_cnpj_pre>" + cifra.Texto(e.CNPJ) +
                   "</cpf_cnpj_pre><cpf_cnpj_tom>" + cifra.Texto(c.CNPJCPFTomador) +
                   "</cpf_cnpj_tom><Key>" + EscaparValorXml(e.WSChaveAcesso) +
                   "</Key><motivoCancelamento>" + cifra.Texto(c.MotCancelamento) +
                   "</motivoCancelamento><num_RPS>" + cifra.Texto(std::to_string(c.NumeroRps)) +
                   "</num_RPS><pass>" + cifra.Texto(e.WSSenha) + "</pass></cartaCancelamento>";
  fpPath_ = "/cancela" + Segmento(CodigoCidade());
  fpMethod_ = "POST";
}

}  // namespace nfse
