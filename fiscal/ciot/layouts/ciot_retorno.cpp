#include "fiscal/ciot/layouts/ciot_retorno.h"

#include <string>
#include <variant>

#include "fiscal/ciot/layouts/retorno_internal.h"
#include "fiscal/core/xml_document.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace ciot {

namespace retorno {

std::string Texto(dfe::TLeitor& l, const std::string& tag) {
  return std::get<std::string>(l.rCampo(dfe::tcStr, tag));
}

std::string Bruto(dfe::TLeitor& l, const std::string& tag) {
  return std::get<std::string>(l.rCampo(dfe::tcEsp, tag));
}

int Inteiro(dfe::TLeitor& l, const std::string& tag) {
  const dfe::TConteudoCampo v = l.rCampo(dfe::tcInt, tag);
  if (const int* i = std::get_if<int>(&v)) return *i;
  if (const int64_t* i = std::get_if<int64_t>(&v)) return static_cast<int>(*i);
  return 0;
}

double Decimal(dfe::TLeitor& l, dfe::TRUViTipoCampo tipo, const std::string& tag) {
  const dfe::TConteudoCampo v = l.rCampo(tipo, tag);
  const double* d = std::get_if<double>(&v);
  return d ? *d : 0;
}

double Data(dfe::TLeitor& l, dfe::TRUViTipoCampo tipo, const std::string& tag) {
  return Decimal(l, tipo, tag);
}

int TextoInteiro(dfe::TLeitor& l, const std::string& tag) {
  int v = 0;
  if (!rtl::TryStrToInt(Texto(l, tag), v))
    throw EFalhaLeitura("Tag <" + tag + "> com conteúdo inválido.");
  return v;
}

double TextoNumero(dfe::TLeitor& l, const std::string& tag) {
  const std::string t = rtl::StringReplace(Texto(l, tag), ",", ".", rtl::rfReplaceAll);
  double v = 0;
  if (!rtl::TryStrToFloat(t, v, rtl::TFormatSettings::Invariant()))
    throw EFalhaLeitura("Tag <" + tag + "> com conteúdo inválido.");
  return v;
}

bool TextoLogico(dfe::TLeitor& l, const std::string& tag) {
  const std::string t = Texto(l, tag);
  if (rtl::SameText(t, "true")) return true;
  if (rtl::SameText(t, "false")) return false;
  int n = 0;
  if (rtl::TryStrToInt(t, n)) return n != 0;
  throw EFalhaLeitura("Tag <" + tag + "> com conteúdo inválido.");
}

}  // namespace retorno

using namespace retorno;

bool TRetornoEnvio::LerXml() {
  leitor_.SetGrupo(leitor_.Arquivo());
  switch (Integradora) {
    case ieFrete: return LerRetorno_eFrete();
    case iRepom: return LerRetorno_Repom();
    case iPamcard: return LerRetorno_Pamcard();
    case iANTT: return LerRetorno_ANTT();
    default: return false;
  }
}

namespace {

std::string Escapar(const std::string& t) {
  std::string r;
  for (char c : t) {
    if (c == '&') r += "&amp;";
    else if (c == '<') r += "&lt;";
    else if (c == '>') r += "&gt;";
    else r += c;
  }
  return r;
}

// Keys and values of the pairs in document order: each key element with the value element
// that follows it among its siblings (a missing or self-closed value is empty).
void ColetarPares(const dfe::TRUViXmlNode& no, std::string& saida) {
  const dfe::TRUViXMLNodeList& filhos = no.Childrens();
  for (int i = 0; i < filhos.Count(); ++i) {
    const dfe::TRUViXmlNode* filho = filhos.Items(i);
    if (filho->LocalName() == "key") {
      const std::string chave = rtl::Trim(filho->Content());
      std::string valor;
      if (i + 1 < filhos.Count() && filhos.Items(i + 1)->LocalName() == "value") {
        valor = filhos.Items(i + 1)->Content();
        ++i;
      }
      if (!chave.empty())
        saida += "<" + chave + ">" + Escapar(valor) + "</" + chave + ">";
    } else {
      ColetarPares(*filho, saida);
    }
  }
}

}  // namespace

std::string TRetornoEnvio::ConverterChaveValorEmTags(const std::string& texto) {
  std::string saida = "<return>";
  dfe::TRUViXmlDocument doc;
  try {
    doc.LoadFromXml(texto);
  } catch (const dfe::ERUViXmlException&) {
    return saida + "</return>";
  }
  if (doc.Root() != nullptr) ColetarPares(*doc.Root(), saida);
  return saida + "</return>";
}

std::string TRetornoEnvio::LerValorJSONComoTexto(const rtl::TJson& objeto,
                                                 const std::string& chave) {
  const rtl::TJson v = objeto[chave];
  if (v.IsArray() && v.Count() > 0) {
    std::string r;
    for (int i = 0; i < v.Count(); ++i) r += (i ? " | " : "") + v[static_cast<std::size_t>(i)].AsString();
    return r;
  }
  if (v.IsNull() || v.IsArray()) return "";
  return v.AsString();
}

namespace {

template <class F>
void PorItem(dfe::TLeitor& l, const std::string& chaveQtde, F&& ler) {
  const int qtde = Inteiro(l, chaveQtde);
  for (int n = 1; n <= qtde; ++n) ler(n);
}

std::string K(const char* chave, int n) {
  std::string s = chave;
  const std::size_t p = s.find("%d");
  return p == std::string::npos ? s : s.substr(0, p) + std::to_string(n) + s.substr(p + 2);
}

// The points of a route: their names, then what the answer adds to each (n is 1-based).
template <class F>
void LerPontos(dfe::TLeitor& l, TRotaPontosCollection& pontos, F&& mais) {
  PorItem(l, "viagem.ponto.qtde", [&](int n) {
    TRotaPontoCollectionItem& p = pontos.New();
    p.CidadeNome = Texto(l, K("viagem.ponto%d.cidade.nome", n));
    p.EstadoNome = Texto(l, K("viagem.ponto%d.estado.nome", n));
    p.PaisNome = Texto(l, K("viagem.ponto%d.pais.nome", n));
    mais(p, n);
  });
}

void LerPostos(dfe::TLeitor& l, TPostoCollection& postos) {
  PorItem(l, "viagem.posto.qtde", [&](int n) {
    TPostoCollectionItem& p = postos.New();
    p.Bandeira = Texto(l, K("viagem.posto%d.bandeira", n));
    p.DocumentoNumero = Texto(l, K("viagem.posto%d.documento.numero", n));
    p.NomeFantasia = Texto(l, K("viagem.posto%d.nomefantasia", n));
    p.Endereco.Bairro = Texto(l, K("viagem.posto%d.endereco.bairro", n));
    p.Endereco.CEP = Texto(l, K("viagem.posto%d.endereco.cep", n));
    p.Endereco.xMunicipio = Texto(l, K("viagem.posto%d.endereco.cidade", n));
    p.Endereco.Complemento = Texto(l, K("viagem.posto%d.endereco.complemento", n));
    p.Endereco.Rua = Texto(l, K("viagem.posto%d.endereco.logradouro", n));
    p.Endereco.Numero = Texto(l, K("viagem.posto%d.endereco.numero", n));
    p.Endereco.xPais = Texto(l, K("viagem.posto%d.endereco.pais", n));
    p.Endereco.Uf = Texto(l, K("viagem.posto%d.endereco.uf", n));
  });
}

void LerUfs(dfe::TLeitor& l, TUfsCollection& ufs) {
  PorItem(l, "viagem.uf.qtde",
          [&](int n) { ufs.New().Sigla = Texto(l, K("viagem.uf%d.sigla", n)); });
}

void LerOrigemDestinoNomes(dfe::TLeitor& l, TRota& r) {
  r.OrigemCidadeNome = Texto(l, "viagem.origem.cidade.nome");
  r.OrigemEstadoNome = Texto(l, "viagem.origem.estado.nome");
  r.OrigemPaisNome = Texto(l, "viagem.origem.pais.nome");
  r.DestinoCidadeNome = Texto(l, "viagem.destino.cidade.nome");
  r.DestinoEstadoNome = Texto(l, "viagem.destino.estado.nome");
  r.DestinoPaisNome = Texto(l, "viagem.destino.pais.nome");
}

void LerPracas(dfe::TLeitor& l, const char* chaveQtde, TPedagioPracaCollection& pracas) {
  PorItem(l, chaveQtde, [&](int n) {
    TPedagioPracaCollectionItem& p = pracas.New();
    p.Km = Decimal(l, dfe::tcDe4, K("viagem.pedagio.praca%d.km", n));
    p.Nome = Texto(l, K("viagem.pedagio.praca%d.nome", n));
    p.Seq = Inteiro(l, K("viagem.pedagio.praca%d.seq", n));
    p.Valor = Decimal(l, dfe::tcDe2, K("viagem.pedagio.praca%d.valor", n));
  });
}

void PamcardContratoFrete(dfe::TLeitor& l, TRetEnvio& r) {
  r.Digito = Texto(l, "viagem.digito");
  r.Id = Texto(l, "viagem.id");
  r.CodigoIdentificacaoOperacao = Texto(l, "viagem.antt.ciot.numero");
  r.Protocolo = Texto(l, "viagem.antt.ciot.protocolo");
  r.EstadoCiot = ecEmViagem;
  r.Rota.Nome = Texto(l, "viagem.rota.nome");
  r.Rota.DestinoCidadeNome = Texto(l, "viagem.destino.cidade.nome");
  r.Rota.DestinoEstadoNome = Texto(l, "viagem.destino.estado.nome");
  r.Rota.DestinoPaisNome = Texto(l, "viagem.destino.pais.nome");
  r.Rota.OrigemCidadeNome = Texto(l, "viagem.origem.cidade.nome");
  r.Rota.OrigemEstadoNome = Texto(l, "viagem.origem.estado.nome");
  r.Rota.OrigemPaisNome = Texto(l, "viagem.origem.pais.nome");
  r.Pedagio.Km = Decimal(l, dfe::tcDe4, "viagem.pedagio.km");
  r.Pedagio.Qtde = Inteiro(l, "viagem.pedagio.qtde");
  r.Pedagio.TempoPercurso = Texto(l, "viagem.pedagio.tempo.percurso");
  r.Pedagio.Valor = Decimal(l, dfe::tcDe2, "viagem.pedagio.valor");
  LerPracas(l, "viagem.pedagio.praca.qtde", r.Pedagio.Pracas);
  LerPontos(l, r.Rota.Pontos, [&](TRotaPontoCollectionItem& p, int n) {
    p.Km = TextoNumero(l, K("viagem.ponto%d.km", n));
  });
  LerUfs(l, r.Ufs);
  LerPostos(l, r.Postos);
}

bool Flag(dfe::TLeitor& l, const std::string& chave) { return Texto(l, chave) == "S"; }

void PamcardConsulta(dfe::TLeitor& l, TRetEnvio& r) {
  r.Digito = Texto(l, "viagem.digito");
  r.Id = Texto(l, "viagem.id");
  r.CodigoIdentificacaoOperacao = Texto(l, "viagem.antt.ciot.numero");
  r.Protocolo = Texto(l, "viagem.antt.protocolo");
  r.Data = Data(l, dfe::tcDatVcto, "viagem.antt.ciot.geracao.data");
  r.DataEncerramento = Data(l, dfe::tcDatVcto, "viagem.antt.ciot.encerramento.data");
  r.ProtocoloEncerramento = Texto(l, "viagem.antt.ciot.encerramento.protocolo");
  r.DataCancelamento = Data(l, dfe::tcDatVcto, "viagem.antt.ciot.cancelamento.data");
  r.ProtocoloCancelamento = Texto(l, "viagem.antt.ciot.cancelamento.protocolo");
  r.AvisoTransportador = Texto(l, "viagem.antt.ciot.aviso.transportador");
  r.EstadoCiot = ecEmViagem;
  if (!rtl::Trim(r.ProtocoloEncerramento).empty()) r.EstadoCiot = ecEncerrado;
  if (!rtl::Trim(r.ProtocoloCancelamento).empty()) r.EstadoCiot = ecCancelado;
  r.CodigoIdentificacaoOperacaoPrincipal = Texto(l, "viagem.contrato.numero");
  r.IdOperacaoCliente = Texto(l, "viagem.id.cliente");
  r.DataInicioViagem = Data(l, dfe::tcDatVcto, "viagem.data.partida");
  r.DataFimViagem = Data(l, dfe::tcDatVcto, "viagem.data.termino");
  PorItem(l, "viagem.veiculo.qtde", [&](int n) {
    TVeiculoCollectionItem& v = r.Veiculos.New();
    v.SetPlaca(Texto(l, K("viagem.veiculo%d.placa", n)));
    v.RNTRC = Texto(l, K("viagem.veiculo%d.rntrc", n));
  });
  r.DistanciaPercorrida = Inteiro(l, "viagem.distancia.km");
  r.CodigoTipoCarga = StrToTipoCarga(std::to_string(Inteiro(l, "viagem.carga.tipo")));
  r.CodigoNCMNaturezaCarga = Inteiro(l, "viagem.carga.natureza");
  r.PesoCarga = Decimal(l, dfe::tcDe2, "viagem.carga.peso");
  r.CargaPerfilId = Inteiro(l, "viagem.carga.perfil.id");
  r.CargaValorUnitario = Decimal(l, dfe::tcDe2, "viagem.carga.valorunitario");
  TRota& rota = r.Rota;
  rota.Id = Inteiro(l, "viagem.rota.id");
  rota.Nome = Texto(l, "viagem.rota.nome");
  LerOrigemDestinoNomes(l, rota);
  rota.OrigemCidadeIbge = Inteiro(l, "viagem.origem.cidade.ibge");
  rota.OrigemCidadeLatitude = Texto(l, "viagem.origem.cidade.latitude");
  rota.OrigemCidadeLongitude = Texto(l, "viagem.origem.cidade.longitude");
  rota.OrigemCidadeCep = Texto(l, "viagem.origem.cidade.cep");
  rota.DestinoCidadeIbge = Inteiro(l, "viagem.destino.cidade.ibge");
  rota.DestinoCidadeLatitude = Texto(l, "viagem.destino.cidade.latitude");
  rota.DestinoCidadeLongitude = Texto(l, "viagem.destino.cidade.longitude");
  rota.DestinoCidadeCep = Texto(l, "viagem.destino.cidade.cep");
  LerPontos(l, rota.Pontos, [&](TRotaPontoCollectionItem& p, int n) {
    p.CidadeIbge = Inteiro(l, K("viagem.ponto%d.cidade.ibge", n));
  });
  rota.ObterPostos = Flag(l, "viagem.obter.postos");
  rota.ObterUf = Flag(l, "viagem.obter.uf");
  r.VeiculoCategoria = Texto(l, "viagem.veiculo.categoria");
  TPedagio& p = r.Pedagio;
  p.CartaoNumero = Texto(l, "viagem.pedagio.cartao.numero");
  p.Tag = Texto(l, "viagem.pedagio.tag");
  p.IdaVolta = Flag(l, "viagem.pedagio.idavolta");
  p.ObterPraca = Flag(l, "viagem.pedagio.obter.praca");
  p.Roteirizar = Flag(l, "viagem.pedagio.roteirizar");
  p.SolucaoId = Inteiro(l, "viagem.pedagio.solucao.id");
  p.StatusId = Inteiro(l, "viagem.pedagio.status.id");
  p.Valor = Decimal(l, dfe::tcDe2, "viagem.pedagio.valor");
  p.ValorCarregado = Decimal(l, dfe::tcDe2, "viagem.pedagio.valor.carregado");
  p.Protocolo = Texto(l, "viagem.pedagio.protocolo");
  PorItem(l, "viagem.pedagio.praca.qtde", [&](int n) {
    TPedagioPracaCollectionItem& pr = p.Pracas.New();
    pr.Id = Inteiro(l, K("viagem.pedagio.praca%d.id", n));
    pr.Valor = Decimal(l, dfe::tcDe2, K("viagem.pedagio.praca%d.valor", n));
  });
  PorItem(l, "viagem.posto.qtde", [&](int n) {
    r.Postos.New().DocumentoNumero = Texto(l, K("viagem.posto%d.documento.numero", n));
  });
  r.Frete.ValorBruto = Decimal(l, dfe::tcDe2, "viagem.frete.valor.bruto");
  r.Frete.ValorBaseApuracao = Decimal(l, dfe::tcDe2, "viagem.frete.valor.base.apuracao");
  PorItem(l, "viagem.frete.item.qtde", [&](int n) {
    TFreteItemCollectionItem& i = r.Frete.Itens.New();
    i.Tipo = Inteiro(l, K("viagem.frete.item%d.tipo", n));
    i.Valor = Decimal(l, dfe::tcDe2, K("viagem.frete.item%d.valor", n));
    i.TarifaQuantidade = Inteiro(l, K("viagem.frete.item%d.tarifa.quantidade", n));
  });
  PorItem(l, "viagem.parcela.qtde", [&](int n) {
    TParcelaCollectionItem& i = r.Parcelas.New();
    i.Data = Data(l, dfe::tcDatVcto, K("viagem.parcela%d.data", n));
    i.EfetivacaoTipo = Inteiro(l, K("viagem.parcela%d.efetivacao.tipo", n));
    i.FavorecidoTipoId = Inteiro(l, K("viagem.parcela%d.favorecido.tipo.id", n));
    i.NumeroCliente = Texto(l, K("viagem.parcela%d.numero.cliente", n));
    i.StatusId = Inteiro(l, K("viagem.parcela%d.status.id", n));
    i.Subtipo = Inteiro(l, K("viagem.parcela%d.tipo", n));
    i.Valor = Decimal(l, dfe::tcDe2, K("viagem.parcela%d.valor", n));
  });
  TQuitacao& q = r.Quitacao;
  q.EntregaRessalva = Flag(l, "viagem.quitacao.entrega.ressalva");
  q.Indicador = Flag(l, "viagem.quitacao.indicador");
  q.Prazo = Inteiro(l, "viagem.quitacao.prazo");
  q.OrigemPagamento = Inteiro(l, "viagem.quitacao.origem.pagamento");
  q.DescontoTipo = Inteiro(l, "viagem.quitacao.desconto.tipo");
  q.DescontoTolerancia = Decimal(l, dfe::tcDe3, "viagem.quitacao.desconto.tolerancia");
  PorItem(l, "viagem.quitacao.desconto.faixa.qtde", [&](int n) {
    TDescontoFaixaCollectionItem& f = q.DescontoFaixas.New();
    f.Ate = Decimal(l, dfe::tcDe3, K("viagem.quitacao.desconto.faixa%d.ate", n));
    f.Percentual = Decimal(l, dfe::tcDe2, K("viagem.quitacao.desconto.faixa%d.percentual", n));
  });
  r.DiferencaFreteCredito = Flag(l, "viagem.diferencafrete.credito");
  r.DiferencaFreteDebito = Flag(l, "viagem.diferencafrete.debito");
  r.DiferencaFreteTarifaMotorista = Decimal(l, dfe::tcDe2, "viagem.diferencafrete.tarifamotorista");
}

void PamcardRoteirizar(dfe::TLeitor& l, TRetEnvio& r) {
  LerOrigemDestinoNomes(l, r.Rota);
  r.Pedagio.Km = Decimal(l, dfe::tcDe4, "viagem.pedagio.km");
  r.Pedagio.TempoPercurso = Texto(l, "viagem.pedagio.tempo.percurso");
  r.Pedagio.Valor = Decimal(l, dfe::tcDe2, "viagem.pedagio.valor");
  LerPracas(l, "viagem.pedagio.pracas.quantidade", r.Pedagio.Pracas);
  LerPontos(l, r.Rota.Pontos, [&](TRotaPontoCollectionItem& p, int n) {
    p.Km = Decimal(l, dfe::tcDe4, K("viagem.ponto%d.km", n));
  });
  LerUfs(l, r.Ufs);
  LerPostos(l, r.Postos);
}

}  // namespace

bool TRetornoEnvio::LerRetorno_Pamcard() {
  dfe::TLeitor& l = leitor_;
  TRetEnvio& r = retEnvio_;
  const std::string retorno = l.rExtrai(1, "return");
  if (retorno.empty()) return false;
  try {
    l.SetGrupo(ConverterChaveValorEmTags(retorno));
    r.Codigo = Texto(l, "mensagem.codigo");
    r.Mensagem = Texto(l, "mensagem.descricao");
    if (r.Codigo == "0" || Operacao == opAdicionarPagamento) {
      switch (Operacao) {
        case opIncluirCartaoPortador: r.CartaoNumero = Texto(l, "viagem.cartao.numero"); break;
        case opAdicionar: PamcardContratoFrete(l, r); break;
        case opAdicionarPagamento:
          PorItem(l, "mensagem.parcela.qtde", [&](int n) {
            r.DocumentoPagamento.New().Mensagem = Texto(l, K("mensagem.parcela%d.codigo", n)) +
                                                  " - " +
                                                  Texto(l, K("mensagem.parcela%d.descricao", n));
          });
          break;
        case opObterCodigoIOT: PamcardConsulta(l, r); break;
        case opEncerrar:
          r.ProtocoloEncerramento = Texto(l, "viagem.antt.ciot.encerramento.numero");
          r.CodigoIdentificacaoOperacao = Texto(l, "viagem.antt.ciot.numero");
          r.Protocolo = Texto(l, "viagem.antt.ciot.protocolo");
          break;
        case opIncluirRota: r.Rota.Id = TextoInteiro(l, "viagem.rota.id"); break;
        case opRoteirizar: PamcardRoteirizar(l, r); break;
        case opPagamentoPedagio:
          r.Pedagio.Valor = Decimal(l, dfe::tcDe2, "viagem.pedagio.valor");
          r.Pedagio.ValorCarregado = Decimal(l, dfe::tcDe2, "viagem.pedagio.valor.carregado");
          r.Pedagio.Protocolo = Texto(l, "viagem.pedagio.protocolo");
          break;
        default: break;
      }
    }
    r.Sucesso = r.Codigo == "0" ? "true" : "false";
  } catch (const rtl::Exception&) {
    return false;  // a conversion that fails ends the reading; Sucesso stays unset
  }
  return true;
}

}  // namespace ciot
