// The Pamcard freight contract (context "InsertFreightContract"): the payees, trip and
// cargo, vehicles, the first trip's documents with their fiscal persons, route, tolls,
// freight, instalments and settlement, each datum one key/value pair.
#include <string>

#include "fiscal/ciot/layouts/pamcard_internal.h"
#include "platform/rtl/strings.h"

namespace ciot {

namespace {

bool TemDocumento(const TPessoa& p) { return !LetrasDigitos(p.CpfOuCnpj).empty(); }

}  // namespace

void TPamcardEscrita::Favorecido(const TPessoa& p, int tipo) {
  if (!TemDocumento(p)) return;
  const int n = ++IndiceFavorecido();
  const std::string d = LetrasDigitos(p.CpfOuCnpj);
  const bool fisica = d.size() == 11;
  const std::string k = "viagem.favorecido" + std::to_string(n);
  Inteiro(k + ".tipo", 1, 1, kSempre, tipo);
  Inteiro(k + ".documento.qtde", 1, 1, kSempre, fisica ? 4 : 2);
  Inteiro(k + ".documento1.tipo", 1, 1, kSempre, fisica ? 2 : 1);
  Texto(k + ".documento1.numero", 1, 30, kSempre, d);
  Inteiro(k + ".documento2.tipo", 1, 1, kSeHouver, fisica ? 5 : 6);
  Texto(k + ".documento2.numero", 1, 30, kSeHouver, rtl::OnlyNumber(p.RNTRC));
  if (fisica) {
    Inteiro(k + ".documento3.tipo", 1, 1, kSeHouver, 3);
    Texto(k + ".documento3.numero", 1, 30, kSeHouver, rtl::OnlyNumber(p.Rg));
    Texto(k + ".documento3.uf", 1, 2, kSeHouver, p.RgUf);
    Inteiro(k + ".documento4.tipo", 1, 1, kSeHouver, 7);
    Texto(k + ".documento4.numero", 1, 30, kSeHouver, rtl::OnlyNumber(p.PISPASEP));
  }
  Texto(k + ".nome", 1, 40, kSempre, p.NomeOuRazaoSocial);
  Data(k + ".data.nascimento", 1, 10, kSeHouver, p.DataNascimento);
  const TEndereco& e = p.Endereco;
  Texto(k + ".endereco.logradouro", 1, 40, kSempre, e.Rua);
  Texto(k + ".endereco.numero", 1, 5, kSempre, e.Numero);
  Texto(k + ".endereco.bairro", 1, 30, kSempre, e.Bairro);
  Texto(k + ".endereco.complemento", 1, 15, kSempre, e.Complemento);
  Texto(k + ".endereco.cep", 1, 8, kSempre, rtl::OnlyNumber(e.CEP));
  Inteiro(k + ".endereco.cidade.ibge", 1, 7, kSeHouver, e.CodigoMunicipio);
  Texto(k + ".endereco.pais", 1, 30, kSeHouver, e.xPais);
  Texto(k + ".endereco.uf", 1, 2, kSeHouver, e.Uf);
  Texto(k + ".endereco.cidade", 1, 30, kSeHouver, e.xMunicipio);
  Inteiro(k + ".endereco.propriedade.tipo.id", 1, 2, kSeHouver, e.PropriedadeTipoId);
  Texto(k + ".endereco.reside.desde", 1, 7, kSeHouver, e.ResideDesde);
  Inteiro(k + ".telefone.ddd", 3, 3, kSempre, p.Telefones.Fixo.DDD);
  Inteiro(k + ".telefone.numero", 8, 8, kSempre, p.Telefones.Fixo.Numero);
  Inteiro(k + ".celular.operadora.id", 1, 2, kSeHouver, p.Telefones.Celular.OperadoraId);
  Inteiro(k + ".celular.ddd", 3, 3, kSeHouver, p.Telefones.Celular.DDD);
  Inteiro(k + ".celular.numero", 9, 9, kSeHouver, p.Telefones.Celular.Numero);
  Texto(k + ".email", 1, 40, kSeHouver, p.EMail);
  Texto(k + ".sexo", 1, 1, kSeHouver, p.Sexo);
  Inteiro(k + ".nacionalidade.id", 1, 1, kSeHouver, p.NacionalidadeId);
  Inteiro(k + ".naturalidade.ibge", 1, 9, kSeHouver, p.NaturalidadeIbge);
  Texto(k + ".meio.pagamento", 1, 1, kSeHouver, std::to_string(p.MeioPagamentoId));
  Texto(k + ".consumo.responsavel.cpf", 1, 11, kSeHouver, rtl::OnlyNumber(p.ConsumoResponsavelCpf));
  Texto(k + ".consumo.responsavel.nome", 1, 50, kSeHouver, p.ConsumoResponsavelNome);
  const TInformacoesBancarias& b = p.InformacoesBancarias;
  Texto(k + ".conta.banco", 1, 4, kSeHouver, b.InstituicaoBancaria);
  Texto(k + ".conta.agencia", 1, 10, kSeHouver, b.Agencia);
  Texto(k + ".conta.agencia.digito", 1, 1, kSeHouver, b.DigitoAgencia);
  Texto(k + ".conta.numero", 1, 20, kSeHouver, b.Conta);
  Inteiro(k + ".conta.tipo", 1, 2, kSeHouver, TipoContaToInt(b.TipoConta));
  Texto(k + ".cartao.numero", 1, 16, kSeHouver, b.Cartao.Numero);
  Texto(k + ".empresa.nome", 1, 50, kSeHouver, b.Cartao.EmpresaNome);
  Texto(k + ".empresa.cnpj", 1, 14, kSeHouver, b.Cartao.EmpresaCNPJ);
  Texto(k + ".empresa.rntrc", 1, 8, kSeHouver, rtl::OnlyNumber(b.Cartao.EmpresaRNTRC));
  Inteiro(k + ".escolaridade", 1, 2, kSeHouver, p.Escolaridade);
  Inteiro(k + ".qualificacao", 1, 2, kSeHouver, p.Qualificacao);
  Inteiro(k + ".estado.civil", 1, 2, kSeHouver, p.EstadoCivil);
  Texto(k + ".nome.mae", 1, 60, kSeHouver, p.NomeMae);
  Inteiro(k + ".numDependentes", 1, 2, kSeHouver, p.NumDependentes);
}

void TPamcardEscrita::PessoaFiscal(int documento, const TPessoa& p, int tipo) {
  if (!TemDocumento(p)) return;
  const int n = ++IndicePessoaFiscal();
  const std::string k =
      "viagem.documento" + std::to_string(documento) + ".pessoafiscal" + std::to_string(n);
  const std::string d = LetrasDigitos(p.CpfOuCnpj);
  Inteiro(k + ".tipo", 1, 1, kSempre, tipo);
  Inteiro(k + ".codigo", 1, 10, kSeHouver, p.CodigoNaIntegradora);
  // A person the operator already knows goes by its code alone.
  if (p.CodigoNaIntegradora != 0) return;
  Inteiro(k + ".documento.tipo", 1, 1, kSempre, d.size() == 11 ? 2 : 1);
  Texto(k + ".documento.numero", 1, 20, kSempre, d);
  Texto(k + ".nome", 1, 40, kSempre, p.NomeOuRazaoSocial);
  Texto(k + ".endereco.logradouro", 1, 40, kSempre, p.Endereco.Rua);
  Texto(k + ".endereco.numero", 1, 5, kSempre, p.Endereco.Numero);
  Texto(k + ".endereco.complemento", 1, 15, kSeHouver, p.Endereco.Complemento);
  Texto(k + ".endereco.bairro", 1, 30, kSempre, p.Endereco.Bairro);
  Inteiro(k + ".endereco.cidade.ibge", 1, 7, kSeHouver, p.Endereco.CodigoMunicipio);
  Texto(k + ".endereco.cep", 1, 8, kSeHouver, rtl::OnlyNumber(p.Endereco.CEP));
}

void TPamcardEscrita::ContratoFrete() {
  const TAdicionarOperacao& a = ciot_.AdicionarOperacao;
  Contexto("InsertFreightContract");
  IndiceFavorecido() = 0;
  Contratante(a, true);
  Inteiro("viagem.favorecido.qtde", 1, 2, kSempre,
          TemDocumento(a.Contratado) + TemDocumento(a.Subcontratante) +
              TemDocumento(a.Motorista));
  Favorecido(a.Contratado, 1);
  Favorecido(a.Subcontratante, 2);
  Favorecido(a.Motorista, 3);

  Texto("viagem.contrato.numero", 1, 30, kSeHouver, a.CodigoIdentificacaoOperacaoPrincipal);
  // Up to 18 digits: the client id goes as its digits, never through a 32-bit integer.
  NumeroLongo("viagem.id.cliente", 1, 18, kSempre, a.IdOperacaoCliente);
  Data("viagem.data.partida", 1, 10, kSempre, a.DataInicioViagem);
  Data("viagem.data.termino", 1, 10, kSempre, a.DataFimViagem);

  Texto("viagem.veiculo.categoria", 1, 3, kSempre, a.VeiculoCategoria);
  Texto("viagem.veiculo.categoria.eixo.suspenso", 1, 2, kSeHouver, a.VeiculoCategoriaEixoSuspenso);
  SN("viagem.veiculo.altodesempenho.indicador", kSempre, a.AltoDesempenho);
  Inteiro("viagem.veiculo.qtde", 1, 1, kSempre, a.Veiculos.Count());
  int n = 0;
  for (const TVeiculoCollectionItem& v : a.Veiculos) {
    ++n;
    Texto(ChaveN("viagem.veiculo%d.placa", n), 1, 7, kSempre, rtl::OnlyAlphaNum(v.Placa()));
    Texto(ChaveN("viagem.veiculo%d.rntrc", n), 1, 8, kSeHouver, rtl::OnlyNumber(v.RNTRC));
  }

  if (a.Viagens.Count() > 0)
    Inteiro("viagem.distancia.km", 1, 10, kSempre, a.Viagens.Items(0).DistanciaPercorrida);
  Inteiro("viagem.carga.tipo", 1, 2, kSempre, std::stoi(TipoCargaToStr(a.CodigoTipoCarga)));
  Inteiro("viagem.carga.natureza", 4, 4, kSempre, a.CodigoNCMNaturezaCarga);
  Decimal("viagem.carga.peso", dfe::tcDe2, 1, 7, kSempre, a.PesoCarga);
  Inteiro("viagem.carga.perfil.id", 1, 1, kSeHouver, a.CargaPerfilId);
  Decimal("viagem.carga.valorunitario", dfe::tcDe2, 1, 11, kSeHouver, a.CargaValorUnitario);
  SN("viagem.carga.destinacaocomercial.indicador", kSeHouver, a.DestinacaoComercial);

  // Documents: those of the first trip only.
  if (a.Viagens.Count() > 0) {
    const TNotaFiscalCollection& notas = a.Viagens.Items(0).NotasFiscais;
    Inteiro("viagem.documento.qtde", 1, 10, kSempre, notas.Count());
    int d = 0;
    for (const TNotaFiscalCollectionItem& nf : notas) {
      ++d;
      IndicePessoaFiscal() = 0;
      const std::string k = "viagem.documento" + std::to_string(d);
      Inteiro(k + ".tipo", 1, 2, kSempre, static_cast<int>(nf.TipoDocumentoPamcard));
      Texto(k + ".numero", 1, 30, kSempre, nf.Numero);
      Texto(k + ".serie", 1, 5, kSeHouver, nf.Serie);
      Decimal(k + ".quantidade", dfe::tcDe2, 1, 9, kSeHouver, nf.QuantidadeDaMercadoriaNoEmbarque);
      Texto(k + ".especie", 1, 15, kSeHouver, nf.Especie);
      Decimal(k + ".cubagem", dfe::tcDe3, 1, 7, kSeHouver, nf.Cubagem);
      Inteiro(k + ".natureza", 4, 4, kSeHouver, nf.CodigoNCMNaturezaCarga);
      Decimal(k + ".peso", dfe::tcDe2, 1, 7, kSeHouver, nf.Peso);
      Decimal(k + ".mercadoria.valor", dfe::tcDe2, 1, 19, kSeHouver, nf.ValorTotal);
      Texto(k + ".chaveacesso", 1, 46, kSeHouver, nf.ChaveAcesso);
      Inteiro(k + ".pessoafiscal.qtde", 1, 2, kSempre,
              TemDocumento(nf.Remetente) + TemDocumento(nf.Destinatario) +
                  TemDocumento(nf.Consignatario));
      PessoaFiscal(d, nf.Remetente, 1);
      PessoaFiscal(d, nf.Destinatario, 2);
      PessoaFiscal(d, nf.Consignatario, 3);
    }
  }

  const TRota& r = a.Rota;
  Rota(r, TFormaRota::Contrato);
  SN("viagem.obter.postos", kSeHouver, r.ObterPostos);
  SN("viagem.obter.uf", kSeHouver, r.ObterUf);

  const TPedagio& t = a.Pedagio;
  Texto("viagem.pedagio.cartao.numero", 1, 16, kSeHouver, t.CartaoNumero);
  SN("viagem.pedagio.idavolta", kSeHouver, t.IdaVolta);
  SN("viagem.pedagio.obter.praca", kSeHouver, t.ObterPraca);
  SN("viagem.pedagio.roteirizar", kSeHouver, t.Roteirizar);
  Inteiro("viagem.pedagio.solucao.id", 1, 1, kSeHouver, t.SolucaoId);
  Inteiro("viagem.pedagio.status.id", 1, 2, kSeHouver, t.StatusId);
  Decimal("viagem.pedagio.valor", dfe::tcDe2, 1, 10, kSeHouver, t.Valor);
  Inteiro("viagem.pedagio.tag.emissor.id", 1, 4, kSeHouver, t.TagEmissorId);
  Inteiro("viagem.pedagio.roteirizar.tipo", 1, 1, kSeHouver, 1);
  Inteiro("viagem.pedagio.caminho", 1, 1, kSeHouver, t.Caminho);
  Inteiro("viagem.pedagio.praca.qtde", 1, 2, kSeHouver, t.Pracas.Count());
  n = 0;
  for (const TPedagioPracaCollectionItem& p : t.Pracas) {
    ++n;
    Inteiro(ChaveN("viagem.pedagio.praca%d.id", n), 1, 5, kSeHouver, p.Id);
    Decimal(ChaveN("viagem.pedagio.praca%d.valor", n), dfe::tcDe2, 1, 10, kSeHouver, p.Valor);
  }

  Decimal("viagem.frete.valor.bruto", dfe::tcDe2, 1, 10, kSempre, a.Frete.ValorBruto);
  Inteiro("viagem.frete.item.qtde", 1, 2, kSempre, a.Frete.Itens.Count());
  n = 0;
  for (const TFreteItemCollectionItem& i : a.Frete.Itens) {
    ++n;
    Inteiro(ChaveN("viagem.frete.item%d.tipo", n), 1, 3, kSempre, i.Tipo);
    Inteiro(ChaveN("viagem.frete.item%d.tarifa.quantidade", n), 1, 2, kSempre, i.TarifaQuantidade);
    Decimal(ChaveN("viagem.frete.item%d.valor", n), dfe::tcDe2, 1, 19, kSempre, i.Valor);
  }

  Inteiro("viagem.parcela.qtde", 1, 10, kSeHouver, a.Parcelas.Count());
  n = 0;
  for (const TParcelaCollectionItem& p : a.Parcelas) {
    ++n;
    Data(ChaveN("viagem.parcela%d.data", n), 1, 10, kSempre, p.Data);
    Inteiro(ChaveN("viagem.parcela%d.efetivacao.tipo", n), 1, 2, kSempre, p.EfetivacaoTipo);
    Inteiro(ChaveN("viagem.parcela%d.favorecido.tipo.id", n), 1, 2, kSempre, p.FavorecidoTipoId);
    Texto(ChaveN("viagem.parcela%d.numero.cliente", n), 1, 18, kSempre, p.NumeroCliente);
    Inteiro(ChaveN("viagem.parcela%d.status.id", n), 1, 2, kSempre, p.StatusId);
    Texto(ChaveN("viagem.parcela%d.subtipo", n), 1, 2, kSempre, std::to_string(p.Subtipo));
    Decimal(ChaveN("viagem.parcela%d.valor", n), dfe::tcDe2, 1, 11, kSempre, p.Valor);
  }

  const TQuitacao& q = a.Quitacao;
  Texto("viagem.quitacao.indicador", 1, 1, kSeHouver, q.Indicador ? "S" : "");
  Inteiro("viagem.quitacao.origem.pagamento", 1, 2, kSeHouver, q.OrigemPagamento);
  Inteiro("viagem.quitacao.prazo", 1, 2, kSeHouver, q.Prazo);
  Texto("viagem.quitacao.entrega.ressalva", 1, 1, kSeHouver, q.EntregaRessalva ? "S" : "");
  Inteiro("viagem.quitacao.desconto.tipo", 1, 1, kSeHouver, q.DescontoTipo);
  Decimal("viagem.quitacao.desconto.tolerancia", dfe::tcDe2, 1, 3, kSeHouver, q.DescontoTolerancia);
  Inteiro("viagem.quitacao.desconto.faixa.qtde", 1, 9, kSeHouver, q.DescontoFaixas.Count());
  n = 0;
  for (const TDescontoFaixaCollectionItem& f : q.DescontoFaixas) {
    ++n;
    Decimal(ChaveN("viagem.quitacao.desconto.faixa%d.ate", n), dfe::tcDe3, 1, 9, kSempre, f.Ate);
    Decimal(ChaveN("viagem.quitacao.desconto.faixa%d.percentual", n), dfe::tcDe2, 1, 3, kSempre,
            f.Percentual);
  }

  Inteiro("viagem.diferencafrete.credito", 1, 1, kSeHouver, a.DiferencaFreteCredito ? 1 : 0);
  Inteiro("viagem.diferencafrete.debito", 1, 1, kSeHouver, a.DiferencaFreteDebito ? 1 : 0);
  Decimal("viagem.diferencafrete.tarifamotorista", dfe::tcDe2, 1, 11, kSeHouver,
          a.DiferencaFreteTarifaMotorista);
  Texto("viagem.comprovacao.observacao", 1, 4000, kSeHouver, a.ComprovacaoObservacao);
  SN("viagem.retorno.frete.indicador", kSeHouver, a.FreteRetorno);
  Texto("viagem.retorno.cep", 1, 8, kSeHouver, rtl::OnlyNumber(a.CepRetorno));
  Inteiro("viagem.retorno.distancia.km", 1, 10, kSeHouver, a.DistanciaRetorno);
  if (TemDocumento(a.CiotEmissor)) {
    Texto("viagem.ciot.emissor.cliente.documento.tipo", 1, 1, kSeHouver,
          LetrasDigitos(a.CiotEmissor.CpfOuCnpj).size() == 11 ? "2" : "1");
    Texto("viagem.ciot.emissor.cliente.documento.numero", 1, 14, kSeHouver, a.CiotEmissor.CpfOuCnpj);
    Texto("viagem.ciot.emissor.cliente.nome", 1, 60, kSeHouver, a.CiotEmissor.NomeOuRazaoSocial);
  }
  Inteiro("viagem.contratacao.tipo", 1, 1, kSeHouver, a.ContratacaoTipo);
}

}  // namespace ciot
