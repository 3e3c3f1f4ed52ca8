#include "fiscal/nfse/providers/issbarueri_proprio.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "platform/rtl/datetime.h"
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
  return linha.size() > 1971 && std::string_view("123459").find(linha[0]) != std::string_view::npos;
}

}  // namespace nfse
