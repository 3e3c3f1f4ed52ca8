#include "fiscal/nfse/providers/issbarueri_proprio.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/encoding.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

// Fill rules of the remessa, in characters (the file is UTF-8): a longer text always keeps
// its first characters.
std::string CortarISSB(const std::string& texto, std::size_t largura, std::size_t& tamanho) {
  tamanho = 0;
  std::size_t i = 0;
  for (; i < texto.size(); ++i) {
    if ((static_cast<unsigned char>(texto[i]) & 0xC0) == 0x80) continue;
    if (tamanho == largura) break;
    ++tamanho;
  }
  return texto.substr(0, i);
}
std::string EsquerdaISSB(const std::string& texto, std::size_t largura) {
  std::size_t n = 0;
  const std::string t = CortarISSB(texto, largura, n);
  return t + std::string(largura - n, ' ');
}
std::string DireitaISSB(const std::string& texto, std::size_t largura, char preenchimento) {
  std::size_t n = 0;
  const std::string t = CortarISSB(texto, largura, n);
  return std::string(largura - n, preenchimento) + t;
}
std::string ZerosISSB(const std::string& texto, std::size_t largura) {
  return DireitaISSB(texto, largura, '0');
}
std::string EspacosISSB(const std::string& texto, std::size_t largura) {
  return DireitaISSB(texto, largura, ' ');
}
std::string Brancos(std::size_t largura) { return std::string(largura, ' '); }
std::string DataISSB(rtl::TDateTime d) { return rtl::FormatDateTime("yyyymmdd", d); }
std::string DataOuBrancos(rtl::TDateTime d) { return d > 0 ? DataISSB(d) : Brancos(8); }

double Retencoes(const TValores& v) { return v.ValorIr + v.ValorPis + v.ValorCofins + v.ValorCsll; }

}  // namespace

std::string TNFSeW_ISSBarueri::Valor(double valor, std::string* alerta) {
  if (valor < 0) {
    if (alerta != nullptr) *alerta = "Valor negativo não aceito no arquivo";
    valor = 0;
  }
  return ZerosISSB(std::to_string(std::llround(valor * 100)), 15);
}

std::string TNFSeW_ISSBarueri::Montante(double valor, const char* campo) {
  std::string alerta;
  const std::string texto = Valor(valor, &alerta);
  if (!alerta.empty())
    ListaDeAlertas().Add(std::string(campo) + ": " + alerta + " [" + rtl::FloatToStr(valor) + "]");
  return texto;
}

std::string TNFSeW_ISSBarueri::Cabecalho(const std::string& inscricao, bool pmb004,
                                         const std::string& remessa) {
  // Record 1: type, registration (7, L), layout (6), remessa identification (11, R0).
  return "1" + EsquerdaISSB(inscricao, 7) + (pmb004 ? "PMB004" : "PMB002") +
         ZerosISSB(remessa, 11);
}

bool TNFSeW_ISSBarueri::GerarXml() {
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Document().Clear();
  LinhasTxt().Clear();
  TNFSe& n = NFSe();
  n.IdentificacaoRemessa = rtl::FormatDateTime("yyyymmddzzz", rtl::Now());
  const bool cancelado = n.StatusRps == srCancelado;
  // A cancellation file always names layout PMB004.
  if (cancelado)
    LinhasTxt().Add(Cabecalho(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, true,
                              n.IdentificacaoRemessa));
  GerarRegistro2();
  GerarRegistro3();
  if (Provider().GetConfigGeral().Params.TemParametro("PMB004")) {
    GerarRegistro4();
    GerarRegistro5();
  }
  if (cancelado) {
    const TValores& v = n.Servico.Valores;
    // Record 9: type, line count (7, L), services total (15), retentions total (15).
    LinhasTxt().Add("9" + EsquerdaISSB(std::to_string(LinhasTxt().Count() + 1), 7) +
                    Montante(v.ValorServicos, "ValorServicos") +
                    Montante(Retencoes(v), "Retencoes"));
  }
  // Every line, the last one too, ends with CR LF.
  LinhasTxt().Add("");
  return true;
}

void TNFSeW_ISSBarueri::GerarRegistro2() {
  const TNFSe& n = NFSe();
  const TDadosServico& s = n.Servico;
  const TValores& v = s.Valores;
  const TDadosTomador& t = n.Tomador;
  const bool cancelado = n.StatusRps == srCancelado;
  const std::string codigo = cancelado ? ZerosISSB(n.CodigoCancelamento, 2) : "";
  // Only a substitution keeps the RPS number of a cancelled RPS.
  const std::string numero = cancelado && codigo != "03" ? "" : n.IdentificacaoRps.Numero;
  const std::string documento = t.IdentificacaoTomador.CpfCnpj;
  int quantidade = 1;
  if (s.ItemServico.Count() >= 2)
    quantidade = static_cast<int>(std::trunc(s.ItemServico.Items(0).Quantidade));

  std::string l;
  l.reserve(1970);
  l += "2RPS  ";                                                    // 1-6
  l += EsquerdaISSB(n.IdentificacaoRps.Serie, 4);                   // 7-10
  l += Brancos(5);                                                  // 11-15
  l += "000" + ZerosISSB(numero, 7);                                // 16-25
  l += DataISSB(n.DataEmissaoRps);                                  // 26-33
  l += "000000";                                                    // 34-39 time, dropped
  l += cancelado ? "C" : "E";                                       // 40
  l += cancelado ? codigo : Brancos(2);                             // 41-42
  l += cancelado ? EsquerdaISSB(rtl::IntToStrZero(rtl::StrToIntDef(n.Numero, 0), 7), 7)
                 : Brancos(7);                                      // 43-49
  l += Brancos(5);                                                  // 50-54
  l += cancelado ? DataISSB(n.DataEmissao) : Brancos(8);            // 55-62
  l += EsquerdaISSB(cancelado ? n.MotivoCancelamento : "", 180);    // 63-242
  l += EsquerdaISSB(s.CodigoTributacaoMunicipio, 9);                // 243-251
  l += s.LocalPrestacao == lpForaMunicipio ? "2" : "1";             // 252
  l += s.PrestadoEmViasPublicas ? "1" : "2";                        // 253
  l += EsquerdaISSB(s.Endereco.Endereco, 75);                       // 254-328
  l += EsquerdaISSB(s.Endereco.Numero, 9);                          // 329-337
  l += EsquerdaISSB(s.Endereco.Complemento, 30);                    // 338-367
  l += EsquerdaISSB(s.Endereco.Bairro, 40);                         // 368-407
  l += EsquerdaISSB(s.Endereco.xMunicipio, 40);                     // 408-447
  l += EsquerdaISSB(s.Endereco.UF, 2);                              // 448-449
  l += EsquerdaISSB(s.Endereco.CEP, 8);                             // 450-457
  l += ZerosISSB(std::to_string(quantidade), 6);                    // 458-463
  l += Montante(v.ValorServicos, "ValorServicos");                  // 464-478
  l += Brancos(5);                                                  // 479-483
  l += Montante(Retencoes(v), "Retencoes");                         // 484-498
  l += documento.size() < 11 ? "1" : "2";                           // 499 foreign
  int pais = t.Endereco.CodigoPais;
  if (pais > 999) {
    ListaDeAlertas().Add("CodigoPais: maior que 999, gravados os três últimos dígitos [" +
                         std::to_string(pais) + "]");
    pais %= 1000;
  }
  l += pais > 0 ? ZerosISSB(std::to_string(pais), 3) : Brancos(3);  // 500-502
  l += "2";                                                         // 503 export
  l += documento.size() <= 11 ? "1" : "2";                          // 504 CPF/CNPJ
  l += EspacosISSB(documento, 14);                                  // 505-518
  l += EsquerdaISSB(t.RazaoSocial, 60);                             // 519-578
  l += EsquerdaISSB(t.Endereco.Endereco, 75);                       // 579-653
  l += EsquerdaISSB(t.Endereco.Numero, 9);                          // 654-662
  l += EsquerdaISSB(t.Endereco.Complemento, 30);                    // 663-692
  l += EsquerdaISSB(t.Endereco.Bairro, 40);                         // 693-732
  l += EsquerdaISSB(t.Endereco.xMunicipio, 40);                     // 733-772
  l += EsquerdaISSB(t.Endereco.UF, 2);                              // 773-774
  l += EsquerdaISSB(t.Endereco.CEP, 8);                             // 775-782
  l += EsquerdaISSB(t.Contato.Email, 152);                          // 783-934
  l += Brancos(36);                                                 // 935-970 invoice
  const std::string marcado =
      rtl::StringReplace(s.Discriminacao, Opcoes().QuebraLinha,
                         Provider().GetConfigGeral().QuebradeLinha, rtl::rfReplaceAll);
  l += EsquerdaISSB(FormatarDiscriminacaoISSBarueri(marcado, 100), 1000);  // 971-1970
  LinhasTxt().Add(l);
}

void TNFSeW_ISSBarueri::GerarRegistro3() {
  const TValores& v = NFSe().Servico.Valores;
  struct TOutro {
    const char* codigo;
    bool retido;
    double valor;
  };
  const TOutro outros[] = {
      {"01", v.RetidoIr == snSim, v.ValorIr},         {"02", v.RetidoPis == snSim, v.ValorPis},
      {"03", v.RetidoCofins == snSim, v.ValorCofins}, {"04", v.RetidoCsll == snSim, v.ValorCsll},
      {"05", v.RetidoCpp == snSim, v.ValorCpp},
      {"VN", true, v.ValorDespesasNaoTributaveis},
  };
  // Record 3: type, code (2), amount (15).
  for (const TOutro& o : outros)
    if (o.retido && o.valor > 0) LinhasTxt().Add(std::string("3") + o.codigo + Valor(o.valor));
}

void TNFSeW_ISSBarueri::GerarRegistro4() {
  const TNFSe& n = NFSe();
  const TDadosServico& s = n.Servico;
  const TDadosTomador& t = n.Tomador;
  const TIBSCBSDPS& ib = n.IBSCBS;
  const auto ibge = [&](const std::string& codigo, const char* campo) {
    if (codigo.empty()) return Brancos(7);
    if (codigo.size() != 7)
      ListaDeAlertas().Add(std::string(campo) + ": código IBGE sem 7 dígitos, ajustado [" +
                           codigo + "]");
    return ZerosISSB(codigo.size() > 7 ? codigo.substr(0, 7) : codigo, 7);
  };
  int pais = s.CodigoPais;
  if (pais > 999) {
    ListaDeAlertas().Add("Servico.CodigoPais: maior que 999, gravados os três últimos dígitos [" +
                         std::to_string(pais) + "]");
    pais %= 1000;
  }
  const bool exterior = s.CodigoPais != 1;
  const bool cepExterior = exterior && !t.Endereco.CEP.empty();
  const bool comNif = !t.IdentificacaoTomador.Nif.empty();
  const std::string cst = ib.valores.trib.gIBSCBS.CST == dfe::cstNenhum
                              ? Brancos(3)
                              : dfe::CSTIBSCBSToStr(ib.valores.trib.gIBSCBS.CST);

  std::string l;
  l.reserve(531);
  l += "4";                                                                    // 1
  l += std::to_string(static_cast<int>(n.OptanteSN) + 1);                      // 2
  l += n.OptanteSN == osnOptanteMEEPP
           ? std::to_string(static_cast<int>(n.RegimeApuracaoSN) + 1)
           : " ";                                                              // 3
  l += exterior ? rtl::IntToStrZero(pais, 3) : Brancos(3);                     // 4-6
  l += ibge(s.CodigoMunicipio, "Servico.CodigoMunicipio");                     // 7-13
  l += ibge(t.Endereco.CodigoMunicipio, "Tomador.Endereco.CodigoMunicipio");   // 14-20
  l += comNif ? EspacosISSB(t.IdentificacaoTomador.Nif, 40) : Brancos(40);     // 21-60
  l += ZerosISSB(s.CodigoNBS, 9);                                              // 61-69
  l += cepExterior ? EspacosISSB(t.Endereco.CEP, 11) : Brancos(11);            // 70-80
  l += cepExterior ? EspacosISSB(t.Endereco.xMunicipio, 60) : Brancos(60);     // 81-140
  l += comNif ? vincPrestToStr(s.comExt.vincPrest) : " ";                      // 141
  l += Brancos(30);                                                            // 142-171
  l += exterior ? EspacosISSB(s.Endereco.CEP, 11) : Brancos(11);               // 172-182
  l += exterior ? EspacosISSB(s.Endereco.xMunicipio, 60) : Brancos(60);        // 183-242
  l += EspacosISSB(s.Evento.xNome, 255);                                       // 243-497
  l += DataOuBrancos(s.Evento.dtIni);                                          // 498-505
  l += DataOuBrancos(s.Evento.dtFim);                                          // 506-513
  l += " ";                                                                    // 514
  l += ZerosISSB(ib.cIndOp, 6);                                                // 515-520
  l += ZerosISSB(ib.valores.trib.gIBSCBS.cClassTrib, 6);                       // 521-526
  l += EsquerdaISSB(cst, 3);                                                   // 527-529
  l += ib.indFinal == ifSim ? "1" : "0";                                       // 530
  l += ib.indDest == idTomadorAdquirenteIguais ? "1" : "0";                    // 531
  LinhasTxt().Add(l);
}

void TNFSeW_ISSBarueri::GerarRegistro5() {
  const TIBSCBSDPS& ib = NFSe().IBSCBS;
  const TDadosdaPessoa& d = ib.dest;
  const Tender& e = d.ender;
  const dfe::TcCredPres credito = ib.valores.trib.gIBSCBS.cCredPres;

  std::string l;
  l.reserve(697);
  l += "5";                                                                      // 1
  l += credito == dfe::cpNenhum ? Brancos(2)
                                : rtl::IntToStrZero(static_cast<int>(credito), 2);  // 2-3
  l += std::to_string(static_cast<int>(ib.tpEnteGov));                           // 4
  l += std::to_string(static_cast<int>(ib.tpOper));                              // 5
  l += Brancos(50 + 8 + 150);                                                    // 6-213
  l += "000";                                                                    // 214-216
  l += "0";                                                                      // 217
  l += "2";                                                                      // 218
  if (ib.indDest != idTomadorAdquirenteIguais) {
    l += Brancos(697 - 218);  // the tomador is the destination
  } else {
    std::string uf;
    const std::string cidade = ObterNomeMunicipioUF(e.endNac.cMun, uf);
    l += ZerosISSB(d.CNPJCPF, 14);                                               // 219-232
    l += EspacosISSB(d.xNome, 60);                                               // 233-292
    l += EspacosISSB(e.xLgr, 75);                                                // 293-367
    l += EspacosISSB(e.nro, 9);                                                  // 368-376
    l += EspacosISSB(e.xCpl, 30);                                                // 377-406
    l += EspacosISSB(e.xBairro, 40);                                             // 407-446
    l += EspacosISSB(cidade, 40);                                                // 447-486
    l += ZerosISSB(std::to_string(e.endNac.cMun), 7);                            // 487-493
    l += EspacosISSB(e.UF, 2);                                                   // 494-495
    l += ZerosISSB(std::to_string(std::max(0, CodigoPaisToCodigoISO(e.endExt.cPais))), 3);  // 496-498
    l += ZerosISSB(e.endNac.CEP, 8);                                             // 499-506
    l += EspacosISSB(d.email, 80);                                               // 507-586
    l += EspacosISSB(d.NIF, 40);                                                 // 587-626
    l += EspacosISSB(e.endExt.cEndPost, 11);                                     // 627-637
    l += EspacosISSB(e.endExt.xEstProvReg, 60);                                  // 638-697
  }
  LinhasTxt().Add(l);
}

std::string FormatarDiscriminacaoISSBarueri(const std::string& texto, std::size_t tamanho) {
  if (texto.empty()) return "";
  std::string t = rtl::StringReplace(texto, "\r\n", "\n", rtl::rfReplaceAll);
  t = rtl::StringReplace(t, "\r", "\n", rtl::rfReplaceAll);
  t = rtl::StringReplace(t, "|", " ", rtl::rfReplaceAll);
  std::vector<std::string> linhas;
  std::size_t inicio = 0;
  while (true) {
    const std::size_t fim = t.find('\n', inicio);
    linhas.push_back(t.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
    if (fim == std::string::npos) break;
    inicio = fim + 1;
  }
  for (std::size_t i = 0; i < linhas.size() && linhas.size() <= 25; ++i) {
    if (linhas[i].size() <= tamanho) continue;
    const std::string resto = linhas[i].substr(tamanho);
    linhas[i].resize(tamanho);
    linhas.insert(linhas.begin() + static_cast<std::ptrdiff_t>(i) + 1, resto);
  }
  if (linhas.size() > 13) linhas.resize(13);
  std::string r;
  for (std::size_t i = 0; i < linhas.size(); ++i) r += (i > 0 ? "|" : "") + linhas[i];
  return r;
}

bool LinhaTemErrosISSBarueri(const std::string& linha) {
  std::size_t caracteres = 0;
  for (const char c : linha) caracteres += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return caracteres > 1971 && std::string_view("123459").find(linha[0]) != std::string_view::npos;
}

// ---- Return-file error codes ---------------------------------------------------------------

namespace {

const TCodigoErroISSBarueri kCodigosISSB[] = {
    {"100", "Tipo de Registro Inválido", "Informar Tipo Especificado: 1"},
    {"101", "Inscrição do Prestador de Serviços não encontrada na base de dados da PMB",
     "Informar Número Correto do Prestador de Serviços"},
    {"102",
     "Identificação da Remessa do Contribuinte inválida ou já informada em outro arquivo de "
     "remessa",
     "Informar Número válido e único/exclusivo. Um número outra enviado jamais poderá ser "
     "enviado novamente"},
    {"200", "Tipo de Registro Inválido", "Informar Tipo Especificado: 2"},
    {"201", "Tipo de RPS Inválido", "Informar Tipo Especificado: RPS / RPS-C"},
    {"204", "Número de RPS não Informado ou inválido. Numeração máxima permitida 0009999999",
     "Informar o Número do RPS"},
    {"211", "Hora de Emissão do RPS Inválida",
     "A hora informada deverá estar no formato HHMMSS, ou seja, 2 dígitos para hora em seguida "
     "2 dígitos para os minutos e e 2 dígitos para os segundos."},
    {"212", "Situação do RPS Inválida",
     "Informar a Situação Especificada: E para RPS Enviado / C para RPS Cancelado"},
    {"213", "Código do Motivo de Cancelamento Inválido",
     "Informar o Código Especificado: 01 para Extravio / 02 para Dados Incorretos / 03 para "
     "Substituição"},
    {"228", "Reservado", "Reservado"},
    {"229", "Reservado", "Reservado"},
    {"232",
     "Valor Total dos Retenções não confere com os valores deduçoes informadas para este RPS",
     "Informar Somatória dos Valores de Retenções informadas no registro 3 referente a este RPS"},
    {"236", "Indicador CPF/CNPJ Inválido",
     "Informar Indicador do CPF/CNPJ Especificado:1 para CPF / 2 para CNPJ"},
    {"300", "Tipo de Registro Inválido", "Informar Tipo Especificado: 3"},
    {"301", "Código de Outros Valores Inválido",
     "Informar o Código Especificado: 01 - para IRRF 02 - para PIS/PASEP 03 - para COFINS 04 - "
     "para CSLL VN - para Valor não Incluso na Base de Cálculo (exceto tributos federais). Esse "
     "campo somado ao valor total dos serviços resulta no Valor total da nota."},
    {"400", "Tipo de Registro Inválido", "Informar Tipo Especificado: 9"},
    {"401", "Número de Linhas não confere com número de linhas do tipo 1,2,3 e 9 enviadas no arquivo",
     "Informe o número de linhas (tipo 1,2,3 e 9)"},
    {"402", "Valor Total dos Serviços não confere os valores de serviços enviados no arquivo",
     "Informar Somatória dos Valores Totais de Serviços Prestados (Soma dos valores dos serviços "
     "multiplicados pelas quantidades de cada serviço)"},
    {"403",
     "Valor Total das Retenções e Total de outros valores informados no registro 3 não confere "
     "com total informado",
     "Informar Somatória dos Valores Totais lançados no Registro tipo 3."},
    {"000", "Lay-Out do arquivo fora dos padrões",
     "O arquivo enviado não é um arquivo de Remessa da NFe de Barueri. Enviar um arquivo com os "
     "Registros: 1, 2, 9 e opcionalmente o registro tipo 3"},
    {"500", "Lay-Out do arquivo fora dos padrões",
     "Os registros válidos esperados no arquivo são tipo: 1,2,3 e 9"},
    {"600", "Lay-Out do arquivo fora dos padrões",
     "Deve haver apenas 1 registro tipo 9 e esse deve ser o último registro do arquivo"},
    {"700", "Quantidade de RPS superior ao padrão", "Enviar um arquivo com no máximo 1000 RPS"},
    {"800", "Tipo de Registro Inválido", "Informar Tipo Especificado: 4"},
    {"822", "Tipo de Registro Inválido", "Informar Tipo Especificado: 5"},
    {"900", "Tamanho do Registro diferente da especificação do layout",
     "Reveja as posições/tamanho para cada registro, certifique-se que o tamanho dos registros "
     "conferem com o layout e contém o caracter de fim de linha conforme especificado no layout"},
    {"901", "Arquivo com ausência de um dos Registros: 1, 2 ou 9",
     "Reveja os registros do arquivo, certifique-se que todos registros mencionados estão "
     "presentes em seu arquivo. Também certifique-se que todos os registros do arquivo contém o "
     "caracter de fim de linha conforme especificado no layout"},
};
const TCodigoErroISSBarueri kDesconhecidoISSB = {"999", "Desconhecido", "Desconhecido"};

}  // namespace

const TCodigoErroISSBarueri& CodigoErroISSBarueri(const std::string& codigo) {
  for (const TCodigoErroISSBarueri& c : kCodigosISSB)
    if (rtl::UpperCase(codigo) == c.codigo) return c;
  return kDesconhecidoISSB;
}

// ---- Reader --------------------------------------------------------------------------------

namespace {

// Byte offset of the character `caractere` (from 0) of a UTF-8 text; its size past the end.
std::size_t OffsetISSB(std::string_view texto, std::size_t caractere) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if ((static_cast<unsigned char>(texto[i]) & 0xC0) == 0x80) continue;
    if (n == caractere) return i;
    ++n;
  }
  return texto.size();
}

std::size_t CaracteresISSB(std::string_view texto) {
  std::size_t n = 0;
  for (const char c : texto) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Characters [inicio, inicio + tamanho) counted from 1, trimmed; "" past the end.
std::string CampoISSB(std::string_view linha, std::size_t inicio, std::size_t tamanho) {
  const std::size_t a = OffsetISSB(linha, inicio - 1);
  const std::size_t b = a + OffsetISSB(linha.substr(a), tamanho);
  return rtl::Trim(std::string(linha.substr(a, b - a)));
}

// The text's lines, split at CR LF, CR or LF; no empty line after the last break.
std::vector<std::string> LinhasISSB(const std::string& texto) {
  std::vector<std::string> linhas;
  std::size_t inicio = 0;
  for (std::size_t i = 0; i <= texto.size(); ++i) {
    if (i < texto.size() && texto[i] != '\r' && texto[i] != '\n') continue;
    linhas.push_back(texto.substr(inicio, i - inicio));
    if (i + 1 < texto.size() && texto[i] == '\r' && texto[i + 1] == '\n') ++i;
    inicio = i + 1;
  }
  while (!linhas.empty() && linhas.back().empty()) linhas.pop_back();
  return linhas;
}

// "yyyy-mm-ddThh:nn:ss.zzz" by position; missing time parts are zero, a bad date is 0.
rtl::TDateTime DataHoraISSB(const std::string& t) {
  const auto parte = [&](std::size_t p, std::size_t n) {
    return p - 1 < t.size() ? rtl::StrToIntDef(t.substr(p - 1, n), 0) : 0;
  };
  rtl::TDateTime data = 0, hora = 0;
  if (!rtl::TryEncodeDate(parte(1, 4), parte(6, 2), parte(9, 2), data)) return 0;
  if (rtl::TryEncodeTime(parte(12, 2), parte(15, 2), parte(18, 2), parte(21, 3), hora)) data += hora;
  return data;
}

// "YYYYMMDD" and, when not blank, "HHMMSS" of the fixed-width file.
rtl::TDateTime DataTxtISSB(const std::string& data, const std::string& hora = "") {
  rtl::TDateTime d = 0, h = 0;
  if (data.size() != 8 || !rtl::TryEncodeDate(rtl::StrToIntDef(data.substr(0, 4), 0),
                                             rtl::StrToIntDef(data.substr(4, 2), 0),
                                             rtl::StrToIntDef(data.substr(6, 2), 0), d))
    return 0;
  if (hora.size() == 6 && rtl::TryEncodeTime(rtl::StrToIntDef(hora.substr(0, 2), 0),
                                            rtl::StrToIntDef(hora.substr(2, 2), 0),
                                            rtl::StrToIntDef(hora.substr(4, 2), 0), 0, h))
    d += h;
  return d;
}

// An XML decimal ("1500.00"); 0 when absent or not a number.
double DecimalXmlISSB(const std::string& t) {
  static const rtl::TFormatSettings fs = [] {
    rtl::TFormatSettings f;
    f.DecimalSeparator = '.';
    f.ThousandSeparator = ',';
    return f;
  }();
  long double v = 0;
  return rtl::TryStrToFloat(t, v, fs) ? static_cast<double>(v) : 0;
}

// A number of the text file divided by 100; `padrao` when not a number.
double CentesimosISSB(const std::string& t, double padrao = 0) {
  long double v = 0;
  return rtl::TryStrToFloat(t, v) ? static_cast<double>(v) / 100 : padrao;
}

}  // namespace

bool TNFSeR_ISSBarueri::ConteudoEhXml(const std::string& texto) {
  if (texto.find("<ConsultarNfeServPrestadoResposta") != std::string::npos ||
      texto.find("<CompNfe") != std::string::npos)
    return true;
  const std::string_view t = rtl::TrimView(texto);
  return !t.empty() && t.front() == '<';
}

bool TNFSeR_ISSBarueri::LerXml() {
  QuebradeLinha = Provider().GetConfigGeral().QuebradeLinha;
  if (Arquivo().empty()) throw ERUViNFSeException("Arquivo XML não carregado.");
  dfe::VerificarTamanhoXml(Arquivo().size());
  CarregarTabServicos(true);
  SetArquivo(NormatizarXml(Arquivo()));
  TNFSe& n = NFSe();
  n.Clear();
  tpXML = txmlNFSe;
  n.tpXML = tpXML;
  struct TLiberar {
    dfe::TRUViXmlDocument& d;
    ~TLiberar() { d.Clear(); }
  } liberar{Document()};

  if (ConteudoEhXml(Arquivo())) {
    Document().Clear();
    Document().LoadFromXml(Arquivo());
    const dfe::TRUViXmlNode* raiz = Document().Root();
    if (raiz == nullptr) throw ERUViNFSeException("Arquivo XML vazio.");
    const dfe::TRUViXmlNode* no = nullptr;
    if (const dfe::TRUViXmlNode* lista = Filho(raiz, "ListaNfeServPrestado"))
      no = Filho(Filho(Filho(lista, "CompNfeServPrestado"), "NfeServPrestado"),
                 "InfNfeServPrestado");
    else
      no = Filho(Filho(raiz, "Nfe"), "InfNFe");
    LerXmlNfse(no);
  } else {
    for (const std::string& l : LinhasISSB(Arquivo())) {
      if (l.empty()) continue;
      switch (l[0]) {
        case '1': LerRegistro1(l); break;
        case '2': LerRegistro2(l); break;
        case '3': LerRegistro3(l); break;
        case '4': LerRegistro4(l); break;
        default: break;
      }
    }
  }
  LerDiscriminacao(n.Servico.Discriminacao);
  return true;
}

void TNFSeR_ISSBarueri::LerXmlNfse(const dfe::TRUViXmlNode* no) {
  TNFSe& n = NFSe();
  n.SituacaoNfse = snNormal;
  n.Numero = Texto(no, "NumeroNfe");
  n.SeriePrestacao = Texto(no, "SerieNfe");
  n.CodigoVerificacao = Texto(no, "CodigoVerificacao");
  n.DataEmissao = DataHoraISSB(Texto(no, "DataEmissao"));
  LerPrestadorServico(Filho(no, "PrestadorServico"));
  const dfe::TRUViXmlNode* d = Filho(no, "DeclaracaoServicoPrestado");
  d = d != nullptr ? Filho(d, "InfDeclaracaoServicoPrestado")
                   : Filho(Filho(no, "DeclaracaoPrestacaoServico"), "InfDeclaracaoPrestacaoServico");
  LerDeclaracaoServicoPrestado(d);
  // After the service values: its rate and ISS win.
  LerValoresNfe(Filho(no, "ValoresNfe"));
  LerCancelamentoNFe(Filho(no, "CancelamentoNFe"));
  LerCampoLink();
}

void TNFSeR_ISSBarueri::LerPrestadorServico(const dfe::TRUViXmlNode* no) {
  TDadosPrestador& p = NFSe().Prestador;
  p.RazaoSocial = Texto(no, "RazaoSocial");
  const dfe::TRUViXmlNode* id = Filho(no, "IdentificacaoPrestador");
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
  if (const dfe::TRUViXmlNode* doc = Filho(id, "CpfCnpj"))
    p.IdentificacaoPrestador.CpfCnpj = Texto(doc, "Cnpj");
  LerEndereco(Filho(no, "Endereco"), p.Endereco);
}

void TNFSeR_ISSBarueri::LerEndereco(const dfe::TRUViXmlNode* e, TEndereco& endereco) {
  endereco.Endereco = Texto(e, "Endereco");
  endereco.Numero = Texto(e, "NumeroEndereco");
  endereco.Complemento = Texto(e, "ComplementoEndereco");
  endereco.Bairro = Texto(e, "Bairro");
  endereco.CEP = Texto(e, "Cep");
  endereco.UF = Texto(e, "Uf");
  endereco.xMunicipio = Texto(e, "Cidade");
}

void TNFSeR_ISSBarueri::LerDeclaracaoServicoPrestado(const dfe::TRUViXmlNode* d) {
  TNFSe& n = NFSe();
  bool ok = true;
  n.Competencia = DataHoraISSB(Texto(d, "Competencia"));
  const dfe::TRUViXmlNode* rps = Filho(d, "Rps");
  n.DataEmissaoRps = DataHoraISSB(Texto(rps, "DataEmissao"));
  const dfe::TRUViXmlNode* id = Filho(rps, "IdentificacaoRps");
  n.IdentificacaoRps.Numero = Texto(id, "Numero");
  n.IdentificacaoRps.Serie = Texto(id, "Serie");
  n.IdentificacaoRps.Tipo = trRPS;
  const dfe::TRUViXmlNode* s = Filho(d, "ServicoPrestado");
  LerServicoPrestado(s != nullptr ? s : Filho(d, "Servico"));
  LerTomadorServico(Filho(d, "TomadorServico"));
  n.RegimeEspecialTributacao =
      Provider().StrToRegimeEspecialTributacao(ok, Texto(d, "RegimeEspecialTributacao"));
}

void TNFSeR_ISSBarueri::LerServicoPrestado(const dfe::TRUViXmlNode* s) {
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  bool ok = true;
  n.Servico.CodigoMunicipio = Texto(s, "CodigoServico");
  n.Servico.Descricao = ComQuebras(Texto(s, "DescricaoServico"));
  n.Servico.Discriminacao = ComQuebras(Texto(s, "Discriminacao"));
  n.InformacoesComplementares = Texto(s, "ObservacaoLocalTributado");
  // An absent flag reads 0, which matches no code: the table's first value.
  v.IssRetido = Provider().StrToSituacaoTributaria(
      ok, std::to_string(rtl::StrToIntDef(Texto(s, "IssRetido"), 0)));
  const dfe::TRUViXmlNode* valores = Filho(s, "ValoresServicoPrestado");
  if (valores == nullptr) valores = s;
  const auto valor = [&](const char* nome) { return DecimalXmlISSB(Texto(valores, nome)); };
  v.ValorIss = valor("ValorIss");
  v.Aliquota = valor("Aliquota");
  v.ValorServicos = valor("ValorServicos");
  v.ValorPis = valor("ValorPis");
  v.ValorCofins = valor("ValorCofins");
  v.ValorIr = valor("ValorIr");
  v.ValorCsll = valor("ValorCsll");
  v.ValorTotalTributos = valor("ValTotTributos");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  if (const dfe::TRUViXmlNode* f = Filho(s, "Fatura")) {
    n.FormaPagamento = rtl::StrToIntDef(Texto(f, "FormaPagamentoFatura"), 0);
    TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
    p.Parcela = Texto(f, "NumeroFatura");
    p.Valor = DecimalXmlISSB(Texto(f, "ValorFatura"));
  }
}

void TNFSeR_ISSBarueri::LerTomadorServico(const dfe::TRUViXmlNode* no) {
  TDadosTomador& t = NFSe().Tomador;
  t.RazaoSocial = Texto(no, "RazaoSocial");
  const dfe::TRUViXmlNode* id = Filho(no, "IdentificacaoTomador");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
  if (const dfe::TRUViXmlNode* doc = Filho(id, "CpfCnpj")) {
    t.IdentificacaoTomador.CpfCnpj = Texto(doc, "Cnpj");
    if (t.IdentificacaoTomador.CpfCnpj.empty()) t.IdentificacaoTomador.CpfCnpj = Texto(doc, "Cpf");
  }
  t.Contato.Email = Texto(Filho(no, "Contato"), "Email");
  LerEndereco(Filho(no, "Endereco"), t.Endereco);
}

void TNFSeR_ISSBarueri::LerValoresNfe(const dfe::TRUViXmlNode* no) {
  TValores& v = NFSe().Servico.Valores;
  v.BaseCalculo = DecimalXmlISSB(Texto(no, "BaseCalculo"));
  v.Aliquota = DecimalXmlISSB(Texto(no, "Aliquota"));
  v.ValorIss = DecimalXmlISSB(Texto(no, "ValorIss"));
  v.ValorLiquidoNfse = DecimalXmlISSB(Texto(no, "ValorLiquidoNfe"));
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_ISSBarueri::LerCancelamentoNFe(const dfe::TRUViXmlNode* no) {
  if (no == nullptr) return;
  TNFSe& n = NFSe();
  n.NfseCancelamento.Sucesso = false;
  const std::string data = Texto(no, "DataCancelamento");
  if (data.empty()) return;
  n.NfseCancelamento.Sucesso = true;
  n.NfseCancelamento.DataHora = DataHoraISSB(data);
  n.MotivoCancelamento = Texto(no, "MotivoCancelamento");
  n.SituacaoNfse = snCancelado;
}

void TNFSeR_ISSBarueri::LerRegistro1(const std::string& l) {
  TNFSe& n = NFSe();
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = CampoISSB(l, 2, 7);
  const std::size_t p = l.find("PMB002");
  n.IdentificacaoRps.Numero =
      p == std::string::npos ? rtl::Trim(l)
                             : rtl::Trim(rtl::StringReplace(l.substr(p), "PMB002", "", rtl::rfReplaceAll));
}

void TNFSeR_ISSBarueri::LerRegistro2(const std::string& l) {
  TNFSe& n = NFSe();
  TDadosTomador& t = n.Tomador;
  bool ok = true;
  n.Numero = CampoISSB(l, 7, 6);
  n.DataEmissao = DataTxtISSB(CampoISSB(l, 13, 8), CampoISSB(l, 21, 6));
  n.CodigoVerificacao = CampoISSB(l, 27, 24);
  n.IdentificacaoRps.Serie = CampoISSB(l, 51, 4);
  n.IdentificacaoRps.Numero = CampoISSB(l, 55, 10);
  n.TipoTributacaoRPS = Provider().StrToTipoTributacaoRPS(ok, CampoISSB(l, 65, 1));
  n.Servico.Valores.IssRetido = CampoISSB(l, 66, 1) == "S" ? stRetencao : stNormal;
  n.SituacaoNfse = CampoISSB(l, 67, 1) == "C" ? snCancelado : snNormal;
  if (const rtl::TDateTime c = DataTxtISSB(CampoISSB(l, 68, 8)); c > 0) {
    n.NfseCancelamento.Sucesso = true;
    n.NfseCancelamento.DataHora = c;
  }
  t.IdentificacaoTomador.CpfCnpj = CampoISSB(l, 94, 14);
  t.RazaoSocial = CampoISSB(l, 108, 100);
  t.Endereco.Endereco = CampoISSB(l, 208, 100);
  t.Endereco.Numero = CampoISSB(l, 308, 9);
  t.Endereco.Complemento = CampoISSB(l, 317, 20);
  t.Endereco.Bairro = CampoISSB(l, 337, 40);
  t.Endereco.xMunicipio = CampoISSB(l, 377, 40);
  t.Endereco.UF = CampoISSB(l, 417, 2);
  t.Endereco.CEP = CampoISSB(l, 419, 8);
  t.Endereco.xPais = CampoISSB(l, 427, 50);
  t.Contato.Email = CampoISSB(l, 477, 152);
  n.Servico.Discriminacao = ComQuebras(CampoISSB(l, 629, 1000));
}

void TNFSeR_ISSBarueri::LerRegistro3(const std::string& l) {
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
  long double quantidade = 0;
  i.Quantidade = rtl::TryStrToFloat(CampoISSB(l, 2, 6), quantidade) ? static_cast<double>(quantidade) : 1;
  const std::string descricao = CampoISSB(l, 8, 60);
  i.Descricao = ComQuebras(descricao);
  n.Servico.Descricao = descricao;
  i.CodServ = CampoISSB(l, 68, 9);
  n.Servico.CodigoMunicipio = i.CodServ;
  i.ValorUnitario = CentesimosISSB(CampoISSB(l, 77, 15));
  i.Aliquota = CentesimosISSB(CampoISSB(l, 92, 4));
  v.Aliquota = i.Aliquota;
  i.ValorTotal = i.Quantidade * i.ValorUnitario;
  // The line carries no ISS value: a retained note's retained ISS is the item's, zero.
  if (v.IssRetido == stRetencao) v.ValorIssRetido = i.ValorISS;
}

void TNFSeR_ISSBarueri::LerRegistro4(const std::string& l) {
  TNFSe& n = NFSe();
  // Other values belong to the first item; before any there is none to take them.
  if (n.Servico.ItemServico.Count() == 0) return;
  TItemServicoCollectionItem& i = n.Servico.ItemServico.Items(0);
  TValores& v = n.Servico.Valores;
  const std::string codigo = CampoISSB(l, 2, 2);
  const double valor = CentesimosISSB(CampoISSB(l, 4, 15));
  if (codigo == "01") {
    v.ValorIr = i.ValorIRRF = valor;
  } else if (codigo == "02") {
    v.ValorPis = i.ValorPIS = valor;
  } else if (codigo == "03") {
    v.ValorCofins = i.ValorCOFINS = valor;
  } else if (codigo == "04") {
    v.ValorCsll = i.ValorCSLL = valor;
  } else {
    i.ValorTotal = valor;
  }
}

// ---- Client --------------------------------------------------------------------------------

TRUViNFSeXWebserviceISSBarueri::TRUViNFSeXWebserviceISSBarueri(TRUViNFSeX& owner, TMetodo metodo,
                                                               const std::string& url,
                                                               std::string nameSpace)
    : TRUViNFSeXWebserviceSoap12(owner, metodo, url, "POST", "application/soap+xml"),
      nameSpace_(std::move(nameSpace)) {}

std::string TRUViNFSeXWebserviceISSBarueri::Chamar(const std::string& aMSG,
                                                   const std::string& operacao) {
  SetMsgOrig(aMSG);
  const std::string corpo = "<nfe:" + operacao + "><nfe:VersaoSchema>1</nfe:VersaoSchema>" +
                            "<nfe:MensagemXML><![CDATA[" + aMSG + "]]></nfe:MensagemXML></nfe:" +
                            operacao + ">";
  return Executar(nameSpace_ + "/" + operacao, corpo, {operacao + "Result"},
                  {"xmlns:nfe=\"" + nameSpace_ + "\""});
}

std::string TRUViNFSeXWebserviceISSBarueri::Recepcionar(const std::string&, const std::string& m) {
  return Chamar(m, "NFeLoteEnviarArquivo");
}
std::string TRUViNFSeXWebserviceISSBarueri::ConsultarSituacao(const std::string&,
                                                              const std::string& m) {
  return Chamar(m, "NFeLoteStatusArquivo");
}
std::string TRUViNFSeXWebserviceISSBarueri::ConsultarLote(const std::string&, const std::string& m) {
  return Chamar(m, "NFeLoteBaixarArquivo");
}
std::string TRUViNFSeXWebserviceISSBarueri::Cancelar(const std::string&, const std::string& m) {
  return Chamar(m, "NFeLoteEnviarArquivo");
}
std::string TRUViNFSeXWebserviceISSBarueri::ConsultarNFSeServicoTomado(const std::string&,
                                                                       const std::string& m) {
  return Chamar(m, "ConsultaNFeRecebidaPeriodo");
}

// ---- Provider ------------------------------------------------------------------------------

void TRUViNFSeProviderISSBarueri::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "|";
  g.Identificador.clear();
  g.UseCertificateHTTP = true;
  g.Autenticacao.RequerCertificado = true;
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaNFSe = false;
  g.FormatoArqRecibo = tfaTxt;
  g.NumMaxRpsEnviar = 1000;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = true;
  g.ServicosDisponibilizados.ConsultarSituacao = true;
  g.ServicosDisponibilizados.ConsultarLote = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.ServicosDisponibilizados.ConsultarServicoTomado = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  TConfigMsgDados& m = ConfigMsgDados();
  m.Prefixo = "nfe";
  m.LoteRps.DocElemento = "NFeLoteEnviarArquivo";
  m.ConsultarSituacao.DocElemento = "NFeLoteStatusArquivo";
  m.ConsultarLote.DocElemento = "NFeLoteBaixarArquivo";
  m.ConsultarNFSe.DocElemento = "ConsultaNFeRecebidaPeriodo";
  m.GerarNSLoteRps = false;
  m.GerarPrestadorLoteRps = false;
  m.UsarNumLoteConsLote = false;
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderISSBarueri::CriarGravadorXml(TNFSe&) {
  return TNFSeWClass::Criar<TNFSeW_ISSBarueri>(*this);
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderISSBarueri::CriarLeitorXml(TNFSe&) {
  return TNFSeRClass::Criar<TNFSeR_ISSBarueri>(*this);
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderISSBarueri::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  const bool producao = Owner().Configuracoes().WebServices().AmbienteCodigo() == 1;
  const std::string ns = NameSpaceISSB();
  // The municipality's namespace is the installer's: nothing goes out under a guessed one.
  if (ns.empty())
    throw ERUViNFSeException(std::string("Não informado o ") +
                             (producao ? "ProNameSpace" : "HomNameSpace") +
                             " (namespace do serviço) do provedor ISSBarueri no arquivo de serviços.");
  return std::make_unique<TRUViNFSeXWebserviceISSBarueri>(Owner(), metodo, url, ns);
}

std::string TRUViNFSeProviderISSBarueri::PrepararRpsParaLote(const std::string& xml) { return xml; }

std::string TRUViNFSeProviderISSBarueri::NameSpaceISSB() {
  return Owner().Configuracoes().WebServices().AmbienteCodigo() == 1
             ? ConfigWebServices().Producao.NameSpace
             : ConfigWebServices().Homologacao.NameSpace;
}

bool TRUViNFSeProviderISSBarueri::Pmb004() { return ConfigGeral().Params.TemParametro("PMB004"); }

std::string TRUViNFSeProviderISSBarueri::MontarArquivo(const std::string& inscricao, bool pmb004,
                                                       const std::string& remessa,
                                                       const std::string& lote, double servicos,
                                                       double retencoes) {
  std::string arquivo = TNFSeW_ISSBarueri::Cabecalho(inscricao, pmb004, remessa) + "\r\n" + lote;
  std::size_t linhas = 2;
  for (const char c : lote) linhas += c == '\n';
  arquivo += "9" + ZerosISSB(std::to_string(linhas), 7) + TNFSeW_ISSBarueri::Valor(servicos) +
             TNFSeW_ISSBarueri::Valor(retencoes) + "\r\n";
  return arquivo;
}

std::string TRUViNFSeProviderISSBarueri::Pedido(const std::string& raiz, const std::string& corpo) {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  return "<" + raiz + " xmlns=\"" + EscaparValorXml(NameSpaceISSB()) + "\">" +
         "<InscricaoMunicipal>" + EscaparValorXml(e.InscMun) + "</InscricaoMunicipal>" +
         "<CPFCNPJContrib>" + EscaparValorXml(e.CNPJ) + "</CPFCNPJContrib>" + corpo + "</" + raiz +
         ">";
}

std::string TRUViNFSeProviderISSBarueri::PedidoArquivo(const std::string& nome,
                                                       const std::string& arquivo) {
  return Pedido("NFeLoteEnviarArquivo", "<NomeArquivoRPS>" + EscaparValorXml(nome) +
                                            "</NomeArquivoRPS><ApenasValidaArq>false"
                                            "</ApenasValidaArq><ArquivoRPSBase64>" +
                                            rtl::EncodeBase64(arquivo) + "</ArquivoRPSBase64>");
}

void TRUViNFSeProviderISSBarueri::GerarMsgDadosEmitir(TNFSeEmiteResponse& r,
                                                      TNFSeParamsResponse& p) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  if (notas.Count() == 0) return;
  const TNFSe& primeira = notas.Items(0).NFSe();
  std::string remessa = primeira.IdentificacaoRemessa;
  if (remessa.empty()) remessa = primeira.IdentificacaoRps.Numero;
  if (primeira.StatusRps == srCancelado) remessa = rtl::FormatDateTime("yyyymmddzzz", rtl::Now());
  double servicos = 0, retencoes = 0;
  for (int i = 0; i < notas.Count(); ++i) {
    const TValores& v = notas.Items(i).NFSe().Servico.Valores;
    servicos += v.ValorServicos;
    retencoes += Retencoes(v);
  }
  const std::string arquivo =
      MontarArquivo(Owner().Configuracoes().Geral().Emitente().InscMun, Pmb004(), remessa, p.Xml,
                    servicos, retencoes);
  r.ArquivoEnvio = PedidoArquivo("Rps-0" + remessa + ".txt", arquivo);
}

void TRUViNFSeProviderISSBarueri::LerMensagensRetorno(const dfe::TRUViXmlNode* raiz,
                                                      TNFSeWebserviceResponse& r,
                                                      const std::string& elementoLista,
                                                      const std::string&) {
  if (raiz == nullptr) return;
  const dfe::TRUViXmlNode* lista = raiz->Childrens().FindAnyNs(elementoLista);
  if (lista == nullptr) return;
  const auto texto = [&](const char* nome) {
    const dfe::TRUViXmlNode* n = lista->Childrens().FindAnyNs(nome);
    if (n == nullptr) n = lista->Childrens().FindAnyNs("MensagemRetorno") != nullptr
                              ? lista->Childrens().FindAnyNs("MensagemRetorno")->Childrens().FindAnyNs(nome)
                              : nullptr;
    return n == nullptr ? std::string() : rtl::Trim(n->Content());
  };
  const std::string codigo = texto("Codigo");
  if (codigo == "OK200") return;
  TNFSeEventoCollectionItem& e = r.Erros.New();
  e.Codigo = codigo;
  e.Descricao = texto("Mensagem");
  e.Correcao = texto("Correcao");
}

namespace {

bool CarregarISSB(TNFSeWebserviceResponse& r, dfe::TRUViXmlDocument& doc) {
  if (r.ArquivoRetorno.empty()) {
    TNFSeEventoCollectionItem& e = r.Erros.New();
    e.Codigo = "X201";
    e.Descricao = "WebService retornou um XML vazio.";
    return false;
  }
  doc.LoadFromXml(r.ArquivoRetorno);
  // The operation's result holds the answer document as text.
  const dfe::TRUViXmlNode* raiz = doc.Root();
  if (raiz != nullptr && rtl::Trim(raiz->InnerXml()).rfind("&lt;", 0) == 0) {
    const std::string interno = rtl::Trim(raiz->Content());
    doc.LoadFromXml(interno);
  }
  return doc.Root() != nullptr;
}

void ErroISSB(TNFSeWebserviceResponse& r, const std::string& codigo, const std::string& texto) {
  TNFSeEventoCollectionItem& e = r.Erros.New();
  e.Codigo = codigo;
  e.Descricao = texto;
}

std::string FilhoISSB(const dfe::TRUViXmlNode* no, const char* nome) {
  const dfe::TRUViXmlNode* f = no == nullptr ? nullptr : no->Childrens().FindAnyNs(nome);
  return f == nullptr ? std::string() : rtl::Trim(f->Content());
}


}  // namespace

void TRUViNFSeProviderISSBarueri::TratarRetornoArquivo(TNFSeWebserviceResponse& r) {
  dfe::TRUViXmlDocument doc;
  try {
    if (!CarregarISSB(r, doc)) return;
    LerMensagensRetorno(doc.Root(), r, "ListaMensagemRetorno", "MensagemRetorno");
    r.Sucesso = r.Erros.Count() == 0;
    r.Data = rtl::Now();
    r.Protocolo = FilhoISSB(doc.Root(), "ProtocoloRemessa");
  } catch (const rtl::Exception& e) {
    ErroISSB(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderISSBarueri::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  TratarRetornoArquivo(r);
}
void TRUViNFSeProviderISSBarueri::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  TratarRetornoArquivo(r);
}

void TRUViNFSeProviderISSBarueri::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  if (r.Protocolo.empty()) return ErroISSB(r, "X101", "Número do Protocolo não informado.");
  const std::string nome =
      r.Protocolo.find("ENV") != std::string::npos ? r.Protocolo : "ENV" + r.Protocolo;
  r.ArquivoEnvio = Pedido("NFeLoteStatusArquivo",
                          "<ProtocoloRemessa>" + EscaparValorXml(nome) + "</ProtocoloRemessa>");
}

void TRUViNFSeProviderISSBarueri::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  dfe::TRUViXmlDocument doc;
  try {
    if (!CarregarISSB(r, doc)) return;
    LerMensagensRetorno(doc.Root(), r, "ListaMensagemRetorno", "MensagemRetorno");
    r.Sucesso = r.Erros.Count() == 0;
    const dfe::TRUViXmlNode* l = doc.Root()->Childrens().FindAnyNs("ListaNfeArquivosRPS");
    if (l == nullptr) return ErroISSB(r, "X201", "WebService retornou um XML vazio.");
    if (const rtl::TDateTime d = DataHoraISSB(FilhoISSB(l, "DataEnvioArq")); d > 0) r.Data = d;
    r.NumeroRps = FilhoISSB(l, "CodigoRemessa");
    r.Protocolo = FilhoISSB(l, "NomeArqRetorno");
    r.Situacao = FilhoISSB(l, "SituacaoArq");
    bool ok = true;
    r.DescSituacao = SituacaoLoteRpsToDescr(StrToSituacaoLoteRps(ok, r.Situacao));
  } catch (const rtl::Exception& e) {
    ErroISSB(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderISSBarueri::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.Protocolo.empty()) return ErroISSB(r, "X101", "Número do Protocolo não informado.");
  std::string nome;
  if (r.Protocolo.find("ENV") != std::string::npos)
    nome = rtl::StringReplace(r.Protocolo, "ENV", "RET", rtl::rfReplaceAll) + ".TXT";
  else if (r.Protocolo.find("RET") != std::string::npos)
    nome = r.Protocolo + ".TXT";
  else
    nome = "RET" + r.Protocolo + ".TXT";
  r.ArquivoEnvio =
      Pedido("NFeLoteBaixarArquivo", "<NomeArqRetorno>" + EscaparValorXml(nome) + "</NomeArqRetorno>");
}

void TRUViNFSeProviderISSBarueri::GuardarNotaISSB(TNotaFiscal* nota, const std::string& texto,
                                                  TNFSeResumoCollectionItem* s) {
  TNotaFiscal& n = CarregarNFSeRetornada(nota, texto);
  // The fixed-width note is kept as the text it is, not as an XML file.
  TConfigGeral& g = ConfigGeral();
  const TFormatoArq formato = g.FormatoArqNota;
  if (!TNFSeR_ISSBarueri::ConteudoEhXml(texto)) g.FormatoArqNota = tfaTxt;
  struct TRestaurar {
    TFormatoArq& f;
    TFormatoArq v;
    ~TRestaurar() { f = v; }
  } restaurar{g.FormatoArqNota, formato};
  SalvarArquivoNFSe(n);
  if (s != nullptr) s->NomeArq = n.NomeArq;
}

void TRUViNFSeProviderISSBarueri::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  dfe::TRUViXmlDocument doc;
  try {
    if (!CarregarISSB(r, doc)) return;
    LerMensagensRetorno(doc.Root(), r, "ListaMensagemRetorno", "MensagemRetorno");
    const std::string base64 = FilhoISSB(doc.Root(), "ArquivoRPSBase64");
    if (base64.empty()) return ErroISSB(r, "X201", "WebService retornou um XML vazio.");
    // The system's file is single-byte; valid UTF-8 stays as it is.
    const std::vector<std::string> linhas = LinhasISSB(rtl::DecodeAnsiFallback(rtl::DecodeBase64(base64)));
    for (const std::string& l : linhas) {
      if (!LinhaTemErrosISSBarueri(l)) continue;
      std::string codigos = l.substr(OffsetISSB(l, 1970));
      for (char& c : codigos)
        if (c == ';' || c == '"') c = ' ';
      for (const std::string& item : rtl::SplitString(rtl::Trim(codigos), " ")) {
        if (item.empty()) continue;
        const TCodigoErroISSBarueri& c = CodigoErroISSBarueri(item);
        TNFSeEventoCollectionItem& e = r.Erros.New();
        e.Codigo = item;
        e.Descricao = c.descricao;
        e.Correcao = c.correcao;
      }
    }
    r.Sucesso = r.Erros.Count() == 0;
    if (linhas.size() < 2) return ErroISSB(r, "X999", "Erro de Conexão: arquivo de retorno sem detalhe.");
    const std::string& segunda = linhas[1];
    if (Pmb004())
      r.NumeroRps = r.Sucesso ? CampoISSB(segunda, 55, 10) : CampoISSB(segunda, 16, 10);
    else if (const std::size_t p = linhas[0].find("PMB002"); p != std::string::npos)
      r.NumeroRps = rtl::Trim(rtl::StringReplace(linhas[0].substr(p), "PMB002", "", rtl::rfReplaceAll));
    if (!r.Sucesso || CaracteresISSB(linhas[0]) <= 26) return;
    // An NFS-e file: each record 2 with the lines after it is one note.
    r.Situacao = "1";
    r.DescSituacao = "Arquivo Importado";
    const bool producao = Owner().Configuracoes().WebServices().AmbienteCodigo() == 1;
    const std::string pagina =
        producao ? ConfigWebServices().Producao.LinkURL : ConfigWebServices().Homologacao.LinkURL;
    for (std::size_t i = 1; i < linhas.size(); ++i) {
      const std::string& l = linhas[i];
      if (l.empty() || l[0] != '2') continue;
      std::string texto = linhas[0] + "\r\n" + l + "\r\n";
      for (std::size_t k = i + 1; k < linhas.size() && !linhas[k].empty() && linhas[k][0] != '2' &&
                                  linhas[k][0] != '9';
           ++k)
        texto += linhas[k] + "\r\n";
      TNFSeResumoCollectionItem& s = r.Resumos.New();
      s.NumeroNota = CampoISSB(l, 7, 6);
      s.SerieNota = CampoISSB(l, 2, 5);
      s.Protocolo = s.CodigoVerificacao = CampoISSB(l, 27, 24);
      s.SerieRps = CampoISSB(l, 51, 4);
      s.NumeroRps = CampoISSB(l, 55, 10);
      s.idNota = CampoISSB(l, 1629, 50);
      s.Data = DataTxtISSB(CampoISSB(l, 13, 8), CampoISSB(l, 21, 6));
      s.Situacao = r.Situacao;
      s.DescSituacao = r.DescSituacao;
      if (!pagina.empty()) {
        // Both values come from the file: neither may add a parameter to the address.
        s.Link = pagina + "?codigoautenticidade=" + CodificarParteUrl(s.CodigoVerificacao) +
                 "&numdoc=" + CodificarParteUrl(CampoISSB(l, 94, 14));
        s.XmlRetorno = Owner().SSL().HTTPGet(s.Link);
        if (s.XmlRetorno.find("<ConsultarNfeServPrestadoResposta") != std::string::npos)
          texto = ConverterXMLParaUTF8(RemoverDeclaracaoXML(rtl::DecodeAnsiFallback(s.XmlRetorno)));
      }
      if (r.Resumos.Count() == 1) {
        r.NumeroNota = s.NumeroNota;
        r.SerieNota = s.SerieNota;
        r.Protocolo = s.Protocolo;
        r.SerieRps = s.SerieRps;
        r.idNota = s.idNota;
        r.Data = s.Data;
        r.Link = s.Link;
      }
      GuardarNotaISSB(Owner().NotasFiscais().FindByRps(s.NumeroRps), texto, &s);
    }
  } catch (const rtl::Exception& e) {
    ErroISSB(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderISSBarueri::PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe;
  std::string corpo;
  if (!i.CNPJTomador.empty())
    corpo += "<CPFCNPJTomador>" + EscaparValorXml(i.CNPJTomador) + "</CPFCNPJTomador>";
  if (i.DataInicial > 0 && i.DataFinal > 0)
    corpo += "<DataInicial>" + rtl::FormatDateTime("yyyy-mm-dd", i.DataInicial) +
             "</DataInicial><DataFinal>" + rtl::FormatDateTime("yyyy-mm-dd", i.DataFinal) +
             "</DataFinal>";
  if (!i.CNPJPrestador.empty())
    corpo += "<CPFCNPJPrestador>" + EscaparValorXml(i.CNPJPrestador) + "</CPFCNPJPrestador>";
  corpo += "<Pagina>" + std::to_string(i.Pagina) + "</Pagina>";
  r.Metodo = tmConsultarNFSeServicoTomado;
  r.ArquivoEnvio = "<NFeRecebidaPeriodo xmlns=\"" + EscaparValorXml(NameSpaceISSB()) + "\">" +
                   corpo + "</NFeRecebidaPeriodo>";
}

void TRUViNFSeProviderISSBarueri::TratarRetornoConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse& r) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  notas.Clear();
  dfe::TRUViXmlDocument doc;
  try {
    if (!CarregarISSB(r, doc)) return;
    const dfe::TRUViXmlNode* raiz = doc.Root();
    LerMensagensRetorno(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    const dfe::TRUViXmlNode* lista = raiz->Childrens().FindAnyNs("ListaNfe");
    // The root's messages are read once, not again as the list's.
    if (lista != nullptr)
      LerMensagensRetorno(lista, r, "ListaMensagemRetorno", "MensagemRetorno");
    else
      lista = raiz;
    r.Sucesso = r.Erros.Count() == 0;
    const auto comps = lista->Childrens().FindAllAnyNs("CompNfe");
    if (comps.empty()) return ErroISSB(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const dfe::TRUViXmlNode* c : comps) {
      const dfe::TRUViXmlNode* inf = nullptr;
      if (const dfe::TRUViXmlNode* nfe = c->Childrens().FindAnyNs("Nfe"))
        inf = nfe->Childrens().FindAnyNs("InfNFe");
      const std::string numero = FilhoISSB(inf, "NumeroNfe");
      GuardarNotaISSB(numero.empty() ? nullptr : notas.FindByNFSe(numero), c->OuterXml(), nullptr);
    }
  } catch (const rtl::Exception& e) {
    ErroISSB(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderISSBarueri::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroNFSe.empty()) ErroISSB(r, "X108", "Número da NFSe não informado.");
  if (c.CodCancelamento.empty()) ErroISSB(r, "X109", "Código de Cancelamento não informado.");
  if (c.MotCancelamento.empty()) ErroISSB(r, "X110", "Motivo do Cancelamento não informado.");
  TNotasFiscais& notas = Owner().NotasFiscais();
  if (notas.Count() == 0) ErroISSB(r, "X002", "Nenhum RPS adicionado ao componente.");
  if (r.Erros.Count() > 0) {
    r.Sucesso = false;
    return;
  }
  const std::string numero = c.NumeroRps >= 1 ? std::to_string(c.NumeroRps) : c.NumeroNFSe;
  TNotaFiscal* nota = c.NumeroRps >= 1 ? notas.FindByRps(numero) : notas.FindByNFSe(numero);
  // Cancelling whatever note comes first would cancel a note nobody named.
  if (nota == nullptr) {
    r.Sucesso = false;
    return ErroISSB(r, "X999", "Nenhuma nota carregada corresponde ao número " + numero +
                                   ": nada foi enviado.");
  }
  nota->NFSe().StatusRps = srCancelado;
  nota->NFSe().MotivoCancelamento = c.MotCancelamento;
  nota->NFSe().CodigoCancelamento = c.CodCancelamento;
  const std::string arquivo = nota->GerarXML();
  SalvarArquivoRps(*nota);
  r.ArquivoEnvio = PedidoArquivo("Rps-Canc-" + numero + ".txt", arquivo);
}

std::string TRUViNFSeProviderISSBarueri::SituacaoLoteRpsToStr(TSituacaoLoteRps t) {
  switch (t) {
    case sLoteNaoProcessado: return "-2";
    case sLoteEmProcessamento: return "-1";
    case sLoteValidado: return "0";
    case sLoteImportado: return "1";
    case sLoteProcessadoErro: return "2";
    default: return "";
  }
}

TSituacaoLoteRps TRUViNFSeProviderISSBarueri::StrToSituacaoLoteRps(bool& ok, const std::string& s) {
  for (const TSituacaoLoteRps t : {sLoteNaoProcessado, sLoteEmProcessamento, sLoteValidado,
                                   sLoteImportado, sLoteProcessadoErro})
    if (SituacaoLoteRpsToStr(t) == s) {
      ok = true;
      return t;
    }
  ok = false;
  return sLoteNaoProcessado;
}

std::string TRUViNFSeProviderISSBarueri::TipoTributacaoRPSToStr(TTipoTributacaoRPS t) {
  switch (t) {
    case ttTribnoMun: return "1";
    case ttTribforaMun: return "2";
    case ttTribnoMunIsento: return "3";
    case ttTribnoMunSuspensa: return "4";
    default: return "";
  }
}

TTipoTributacaoRPS TRUViNFSeProviderISSBarueri::StrToTipoTributacaoRPS(bool& ok,
                                                                       const std::string& s) {
  for (const TTipoTributacaoRPS t : {ttTribnoMun, ttTribforaMun, ttTribnoMunIsento, ttTribnoMunSuspensa})
    if (TipoTributacaoRPSToStr(t) == s) {
      ok = true;
      return t;
    }
  ok = false;
  return ttTribnoMun;
}

std::string TRUViNFSeProviderISSBarueri::SituacaoLoteRpsToDescr(TSituacaoLoteRps t) {
  switch (t) {
    case sLoteNaoProcessado: return "Aguardando Processamento";
    case sLoteEmProcessamento: return "Em Processamento";
    case sLoteValidado: return "Arquivo Validado";
    case sLoteImportado: return "Arquivo Importado";
    case sLoteProcessadoErro: return "Arquivo com Erros";
    default: return "";
  }
}

}  // namespace nfse
